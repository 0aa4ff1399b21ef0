#pragma once
// The modal dialog that saves a picture as a JPEG file at a compression level picked on a slider,
// with a preview of the compressed picture and an estimate of the file size. It stands on the
// kit's white window, so its folder and library (imaging_dialogs) come after the kit's; no window
// of the editor opens it.
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

namespace imaging {

class frmJPEGCompression : public QDialog {
    Q_OBJECT
public:
    explicit frmJPEGCompression(QWidget* parent = nullptr);

    // Shows the dialog modally; the level on the slider when it closed through "SAVE" (the file
    // is then written), -1 when it closed through "Cancel", Esc or its close box.
    int ShowSave(const QImage& refImageToSave, const QString& valOutputFileName, const QString& valTempFileName,
                 int valDefaultCompressionLevel);

    // The controls, as the dialog lays them out.
    QLabel* lblChooseLevel;
    QScrollBar* scrCompression;
    QLabel* lblCompression;
    QPushButton* cmdPreview;
    QGroupBox* fmePreview;
    QWidget* fmePreviewClip;
    QLabel* picPreview;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QTimer* timerRefresh;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrCompression_Change(int value);
    void cmdPreview_Click();
    void cmdOK_Click();

    QImage ImageToSave;
    QString OutputFileName;
    QString TempFileName;
    bool bCancelled = false;
    QPoint dragStart;
};

} // namespace imaging
