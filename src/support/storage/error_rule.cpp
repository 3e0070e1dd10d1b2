#include "support/storage/error_rule.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

#include "support/message_service.h"
#include "support/storage/lock_table.h"
#include "support/user_port.h"

namespace zup::support {

namespace {

// The message of the rule's known rows, or nullopt when the error matches none of them.
std::optional<std::string> knownRowMessage(const ErrorInfo& e) {
    // The path as it is on disk: upper-cased whole it would name another, missing file here.
    const std::string& f = e.fileName;
    switch (e.osCode) {
        case kOsNotReady:
            return "Disco " + f + " non pronto.";
        case kOsSectorNotFound:
        case kOsGeneralFailure:
            return "Disco " + f + " non formattato.";
        case kOsWriteProtected:
            return "Disco " + f + " protetto da scrittura.";
        case kOsCannotMakeEntry:
            return "Directory " + f + " piena.";
        default:
            break;
    }
    if (e.subCode == kSubCopyWrite) return "Spazio sul disco " + f + " insufficiente.";
    switch (e.osCode) {
        case kOsAccessDenied:
            return "Impossibile accedere al file " + f + ".";
        case kOsPathNotFound:
            return "Percorso " + f + " non trovato.";
        case kOsFileNotFound:
            return "Impossibile aprire il file " + f + ".";
        case kOsInvalidName:
            return "Nome file non valido.";
        default:
            break;
    }
    // A table that lacks a field the program uses was not written for it, or was damaged.
    if (e.subCode == kSubCorruption || e.genCode == kGenCorruption || e.subCode == kSubMissingField)
        return "Il file " + f + " risulta corrotto.";
    return std::nullopt;
}

std::string programPath() {
    std::array<char, 4096> buffer{};
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string mailEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "%26";
        else if (c == ';')
            out += "%0d%0a";
        else
            out += c;
    }
    return out;
}

[[noreturn]] void showAndAbort(const std::string& message) {
    SUNLOCK();
    POPMSG(message, support::MessageKind::Info);
    throw AbortSignal();
}

}  // namespace

std::string ERRORMESSAGE(const ErrorInfo& e) {
    std::string text = e.severity > 1 ? "Error " : "Warning ";
    text += e.subsystem.empty() ? "???" : e.subsystem;
    text += e.subCode != 0 ? '/' + std::to_string(e.subCode) : "/???";
    if (!e.description.empty()) text += "  " + e.description;
    if (!e.fileName.empty())
        text += ": " + e.fileName;
    else if (!e.operation.empty())
        text += ": " + e.operation;
    text += ";Function: " + e.function + "  Line: " + std::to_string(e.line);
    return text;
}

void DEFERROR(const ErrorInfo& error) {
    if (auto message = knownRowMessage(error)) showAndAbort(*message);
    if (error.genCode == kGenAutomation) showAndAbort(ERRORMESSAGE(error));
    if (error.genCode == kGenZeroDivision) return;
    const bool sharing = error.genCode == kGenOpen && error.osCode == kOsSharingViolation;
    if (error.canDefault && (sharing || error.genCode == kGenAppendLock)) {
        setNETERR(true);
        return;
    }
    SUNLOCK();
    const std::string text = ERRORMESSAGE(error);
    if (POPMSG(text + ";;Inviare rapporto di errore via email?", support::MessageKind::OkCancel)) {
        userPort().openUrl("mailto:?subject=Rapporto di errore&body=Applicazione: " +
                           programPath() + "%0d%0a%0d%0a" + mailEscape(text));
    }
    endProgram(1);
    throw AbortSignal();
}

}  // namespace zup::support
