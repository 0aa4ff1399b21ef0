#pragma once
// The script host's view of the game's "Action" object (VBScriptActionModule): the object the
// host adds to every script control and the request fields it reads after a run. The module is
// created with the link and lives as long as it; its timed events are the host's.
#include "scripting/action/VBScriptActionModule.h"
#include "scripting/host/ScriptHostLinks.h"

namespace scripting::host {

class ActionModuleLink : public ScriptActionLink {
public:
    ActionModuleLink(ActionGameLink& game, VBScriptActionModule::Program program);

    VBScriptActionModule& module() { return *module_.get(); }

    vb::Object* ScriptObject() override { return module_.get(); }
    ActionRequests Requests() const override;
    void ResetModule() override { module_->ResetModule(); }
    void SetFrameToLoad(const QString& frame) override { module_->sFrameToLoad = frame; }
    void SetHotspotNumber(qint16 number) override { module_->iHotspotNumber = number; }

private:
    vb::Ref<VBScriptActionModule> module_;
};

} // namespace scripting::host
