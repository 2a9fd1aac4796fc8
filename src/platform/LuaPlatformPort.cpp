/*
 * Forwards platform outcomes to script tables that are fetched by name for each call. Replies are
 * converted to Lua only once the function that takes them has been found.
 */
#include "platform/LuaPlatformPort.h"

#include "platform/JsonToLua.h"
#include "platform/ScriptTable.h"

namespace gs {

namespace {

// The reply is converted in the state the table belongs to, as a reference is tied to its state.
void GmCall(const char* function, const nlohmann::json& reply) {
    ScriptTable gm = ScriptTable::Global("GmManager");
    if (gm.Has(function)) gm.Call(function, JsonToLua::ToRef(gm.State(), reply));
}

}  // namespace

void LuaPlatformPort::UpdateLoadingDlg(const std::string& step) {
    ScriptTable::Global("LoginManager").Call("UpdateLoadingDlg", step);
}

void LuaPlatformPort::OnNeedDownLoad() { ScriptTable::Global("LoginManager").Call("OnNeedDownLoad"); }

void LuaPlatformPort::OnLoginResult(const std::string& address, const std::string& passport,
                                    const std::string& token) {
    ScriptTable login = ScriptTable::Global("LoginManager");
    // Both functions are checked before either is called, so a table with just one of them gets
    // neither call.
    if (!login.Has("SetServerAddress") || !login.Has("OnLoginResult")) return;
    // The address goes first, so it has been handed over by the time OnLoginResult runs.
    login.Call("SetServerAddress", address);
    login.Call("OnLoginResult", passport, token);
}

void LuaPlatformPort::OnAccountBindSuccess() {
    ScriptTable::Global("LoginManager").CallOrReport("OnAccountBindSuccess");
}

void LuaPlatformPort::ShopInit(const nlohmann::json* reply) {
    ScriptTable shop = ScriptTable::Global("ShopManager");
    if (!shop.Has("Init")) return;
    // A null reply still calls Init, with an empty reference.
    lua::LuaRef value = reply ? JsonToLua::ToRef(shop.State(), *reply) : lua::LuaRef();
    shop.Call("Init", value);
}

void LuaPlatformPort::OnHandlerSendOver(const nlohmann::json& reply) { GmCall("OnHandlerSendOver", reply); }
void LuaPlatformPort::OnGetQuestions(const nlohmann::json& reply) { GmCall("OnGetQuestions", reply); }
void LuaPlatformPort::ShowQuestionContent(const nlohmann::json& reply) { GmCall("ShowQuestionContent", reply); }

}  // namespace gs
