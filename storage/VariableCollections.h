#pragma once
// The keyed collections of project variables: ordered lists whose elements may carry a key.
// Keys are unique and compared without regard to case; elements added without a key are reached
// by position only and their names may repeat. Positions count from 1. Failures throw vb::VbError
// as the language's collections do: 457 for a key already present, 5 for a missing key, 9 for a
// position outside 1..Count, 6 (Overflow) for a 16-bit value out of range.
#include "vbscript/VbError.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <unordered_map>
#include <vector>

namespace storage {

// An integer project variable, or a removed hotspot (frame name, hotspot number).
class ClassVariable {
public:
    using InputType = qint32;
    const QString& Name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    qint16 Value() const { return value_; }
    // Overflow (6) outside -32768..32767: a value never wraps.
    void setValue(qint32 value);
    // A number as a script assigns it: rounded half to even, Overflow outside the 16-bit range.
    void setValueFromNumber(double value);

private:
    QString name_;
    qint16 value_ = 0;
};

// A variant project variable: any value a script assigns.
class ClassVariableVariant {
public:
    using InputType = QVariant;
    const QString& Name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const QVariant& Value() const { return value_; }
    void setValue(const QVariant& value) { value_ = value; }

private:
    QString name_;
    QVariant value_;
};

// A text value: the frame-to-folder assignments.
class ClassVariableString {
public:
    using InputType = QString;
    const QString& Name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const QString& Value() const { return value_; }
    void setValue(const QString& value) { value_ = value; }

private:
    QString name_;
    QString value_;
};

// A key as the collections compare it: case-folded.
QString FoldKey(const QString& key);

// The language's collection error numbers that these collections raise.
enum CollectionError { KeyAlreadyPresent = 457 };

template <typename Element>
class KeyedCollection {
public:
    using ElementPointer = std::shared_ptr<Element>;

    // Creates an element, sets Name then Value, and appends it under sKey (none when empty).
    // Adds nothing when the key is taken or the value doesn't fit.
    Element& Add(const QString& name, const typename Element::InputType& value, const QString& sKey = QString())
    {
        QString key = FoldKey(sKey);
        auto element = std::make_shared<Element>();
        element->setName(name);
        element->setValue(value);
        if (!key.isEmpty()) {
            Element*& slot = index_[key];
            if (slot)
                throw vb::VbError(KeyAlreadyPresent, u"This key is already associated with an element of this collection");
            slot = element.get();
        }
        elements_.push_back(element);
        keys_.push_back(std::move(key));
        return *element;
    }

    Element& Item(int position) const { return *elements_[checkedIndex(position)]; }
    Element& Item(const QString& key) const
    {
        const auto found = index_.find(FoldKey(key));
        if (found == index_.end())
            throw vb::VbError(vb::InvalidProcedureCall);
        return *found->second;
    }
    // The element itself, for callers that keep it (script objects).
    ElementPointer Shared(int position) const { return elements_[checkedIndex(position)]; }

    int Count() const { return int(elements_.size()); }
    bool ContainsKey(const QString& key) const { return index_.count(FoldKey(key)) != 0; }

    void Remove(int position)
    {
        const size_t index = checkedIndex(position);
        if (!keys_[index].isEmpty())
            index_.erase(keys_[index]);
        elements_.erase(elements_.begin() + qsizetype(index));
        keys_.erase(keys_.begin() + qsizetype(index));
    }
    void Remove(const QString& key)
    {
        const QString folded = FoldKey(key);
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (!folded.isEmpty() && keys_[i] == folded) {
                Remove(int(i) + 1);
                return;
            }
        }
        throw vb::VbError(vb::InvalidProcedureCall);
    }
    void Clear()
    {
        elements_.clear();
        keys_.clear();
        index_.clear();
    }

    // Enumeration in list order.
    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }

private:
    size_t checkedIndex(int position) const
    {
        if (position < 1 || position > Count())
            throw vb::VbError(vb::SubscriptOutOfRange);
        return size_t(position - 1);
    }

    std::vector<ElementPointer> elements_;
    std::vector<QString> keys_; // case-folded key of each element, empty for none
    std::unordered_map<QString, Element*> index_;
};

using VariablesCollection = KeyedCollection<ClassVariable>;
using VariantCollection = KeyedCollection<ClassVariableVariant>;
using VariablesStrCollection = KeyedCollection<ClassVariableString>;

} // namespace storage
