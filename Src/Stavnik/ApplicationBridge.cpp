#include "Stavnik/ApplicationBridge.hpp"
#include "Core/AddOnState.hpp"
#include "Stavnik/BrowserHostIdentity.hpp"
#include "Stavnik/RequestDispatcher.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonEscape.hpp"

#include <cstring>

namespace {

const char* const AnnouncementPrefix = "hwnd:";
const char* const CloseNoticePrefix = "close:";
const char* const IdMember = "Id";
const char* const RequestMember = "Request";

// The payload's text: its bytes up to the first NUL, or all cbData bytes.
// They are read where Windows put them, valid while the message is handled:
// a copy of a large request would double what the bridge holds.
struct Payload {
    const char* bytes = "";
    size_t size = 0;

    bool BeginsWith(const char* prefix) const {
        const size_t length = std::strlen(prefix);
        return size >= length && std::memcmp(bytes, prefix, length) == 0;
    }
};

bool TakePayload(const COPYDATASTRUCT& data, Payload& payload) {
    if (data.cbData > MaxBridgePayloadSize)
        return false;
    payload = Payload();
    if (data.cbData == 0 || data.lpData == nullptr)
        return true;
    payload.bytes = static_cast<const char*>(data.lpData);
    const void* nul = std::memchr(payload.bytes, '\0', data.cbData);
    payload.size =
        nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - payload.bytes) : data.cbData;
    return true;
}

// A string as it stands; a number or boolean as its JSON text; null or absent
// as empty text. An array or object has no text form: the envelope is dropped.
bool MemberText(const Json::Value& envelope, const char* key, std::string& text) {
    const Json::Value* member = envelope.find(key, key + std::strlen(key));
    text.clear();
    if (member == nullptr || member->isNull())
        return true;
    if (member->isString() || member->isBool() || member->isNumeric()) {
        text = member->asString();
        return true;
    }
    return false;
}

// The envelope goes before the request is read, so that a large request is
// held once beside its parsed form.
void AnswerRequest(const Payload& payload, UINT bridgeTag) {
    AddOnState& state = AddOnGlobals();
    std::string id, request;
    {
        Json::Value envelope;
        ParseJsonText(payload.bytes, payload.bytes + payload.size, envelope);
        VerboseReport(RequestArrivedLine);
        if (!envelope.isObject())
            return;
        if (!MemberText(envelope, IdMember, id) || !MemberText(envelope, RequestMember, request))
            return;
    }
    std::string response;
    HandleRequest(request, response, state.platformPluginName, state.platformPluginVersion);
    std::string().swap(request);
    const JsonText reply = ResponseEnvelope(id, response);
    std::string().swap(response);
    if (reply.Size() >= 0xFFFFFFFFu)
        return;
    COPYDATASTRUCT data = {bridgeTag, static_cast<DWORD>(reply.Size() + 1), const_cast<char*>(reply.Data())};
    SendMessageA(state.browserWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void HandleCopyData(WPARAM wParam, const COPYDATASTRUCT* data) {
    UINT bridgeTag = RegisterWindowMessageA(BridgeMessageName);
    if (data == nullptr || bridgeTag == 0 || data->dwData != bridgeTag)
        return;
    Payload payload;
    if (!TakePayload(*data, payload))
        return;
    AddOnState& state = AddOnGlobals();
    HWND sender = reinterpret_cast<HWND>(wParam);
    if (payload.BeginsWith(AnnouncementPrefix)) {
        // Both the sender and the window it names must be the started browser
        // host's, so no other program can take over the replies.
        const std::string text(payload.bytes, payload.size);
        auto announced = reinterpret_cast<HWND>(
            static_cast<intptr_t>(_atoi64(text.c_str() + std::strlen(AnnouncementPrefix))));
        if (!IsBrowserHostWindow(sender) || !IsBrowserHostWindow(announced))
            return;
        state.browserWindow = announced;
        state.browserStartPending = 0;
        return;
    }
    if (state.browserWindow == nullptr || sender != state.browserWindow || !IsBrowserHostWindow(sender))
        return;
    if (payload.BeginsWith(CloseNoticePrefix))
        return;
    AnswerRequest(payload, bridgeTag);
}

} // namespace

JsonText ResponseEnvelope(const std::string& id, const std::string& response) {
    static const char Head[] = "{\"id\":\"";
    static const char Middle[] = "\", \"status\":\"Success\", \"progress\":100, \"response\":\"";
    static const char Tail[] = "\", \"errorMessage\":\"\"}";
    // The escaping of the response makes its own room in one step, unfilled.
    JsonText reply;
    reply.Append(Head, sizeof Head - 1);
    AppendJsonEscaped(reply, id.data(), id.size());
    reply.Append(Middle, sizeof Middle - 1);
    AppendJsonEscaped(reply, response.data(), response.size());
    reply.Append(Tail, sizeof Tail - 1);
    return reply;
}

void AttachBridge(HWND paletteWindow) {
    AddOnState& state = AddOnGlobals();
    // A palette that the host closed and opened again has a new window, which
    // must answer the bridge too, or no browser host could reach the add-on again.
    // Windows may give the new window the old one's handle, so its procedure tells.
    if (state.previousWindowProc == nullptr || state.bridgeWindow != paletteWindow ||
        GetWindowLongPtrA(paletteWindow, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&BridgeWindowProc)) {
        LONG_PTR previous =
            SetWindowLongPtrA(paletteWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BridgeWindowProc));
        if (previous != 0) {
            state.previousWindowProc = reinterpret_cast<WNDPROC>(previous);
            state.bridgeWindow = paletteWindow;
        }
    }
    RegisterWindowMessageA(BridgeMessageName);
}

LRESULT CALLBACK BridgeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA)
        return CallWindowProcA(AddOnGlobals().previousWindowProc, window, message, wParam, lParam);
    // Nothing may leave a window procedure; the dispatcher has its own guard,
    // this one covers the envelope (memory, the JSON reader).
    try {
        HandleCopyData(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    } catch (...) {
    }
    return 0;
}
