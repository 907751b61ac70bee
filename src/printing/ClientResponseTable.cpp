/*
 * Turns the kind and number of a message into a call of the client method bound to them.
 * voraClient::Respond passes both to Find, which walks kTable from the top, and the entry it gets
 * back carries a dispatcher that takes from the message just what its handler needs. The message
 * is also the way back: a handler's answer is stored in it for the caller to read. The table is
 * fixed at compile time, so its entries can be handed out by pointer and span for the whole run.
 */
#include "printing/ClientResponseTable.h"

#include "printing/voraClient.h"

#include <algorithm>
#include <array>

namespace ClientResponses {
namespace {

using enum ResponseKind;
using Id = voraClient::ClientCommandId;

// The handler is a template argument, so each instance is a plain function with the dispatch
// signature and needs no stored state. The message is left unread, which also suits a window
// message whose handler takes no arguments, such as the colour change.
template <void (voraClient::*Handler)()>
void Run(voraClient& client, ClientMessage&) {
  (client.*Handler)();
}

template <void (voraClient::*Handler)(TCommandEnabler&)>
void Enable(voraClient& client, ClientMessage& message) {
  // Handlers take the enabler by reference, so a message without one must not reach them. Respond
  // still returns the entry then, and its caller sees the message as answered.
  if (message.enabler)
    (client.*Handler)(*message.enabler);
}

void DropFiles(voraClient& client, ClientMessage& message) { client.EvDropFiles(message.files); }

// The only dispatcher here that fills result; after the others it keeps the value the caller put
// in, 0 by default.
void EraseBackground(voraClient& client, ClientMessage& message) { message.result = client.EvEraseBkgnd(); }

// The timer's id in the word parameter.
void Timer(voraClient& client, ClientMessage& message) { client.EvTimer(message.wParam); }

// The test print and the properties command share their names with their enablers.
constexpr void (voraClient::*kTestPrint)() = &voraClient::CmTestPrint;
// The pointer type selects the overload: this one takes the enabler, the one above takes nothing.
constexpr void (voraClient::*kTestPrintEnable)(TCommandEnabler&) = &voraClient::CmTestPrint;
constexpr void (voraClient::*kFileProperties)() = &voraClient::CmFileProperties;
constexpr void (voraClient::*kFilePropertiesEnable)(TCommandEnabler&) = &voraClient::CmFileProperties;

// The array's length is deduced from the rows, so a row can be added without changing a count. A
// command and its enabler are separate rows with the same id, in either order, because the kind is
// compared too: an Enabler message with CmFilePrintId passes the Command row at the top and stops
// at the fifth row, CmPrintEnable. Two commands may share one enabling method, as print and
// preview do. The compiler does not check the handler text against the dispatcher beside it, so
// change both together.
constexpr std::array kTable{
    ClientResponse{Command, Id::CmFilePrintId, "CmFilePrint", Run<&voraClient::CmFilePrint>},
    ClientResponse{Command, Id::CmFilePrintSetupId, "CmFilePrintSetup", Run<&voraClient::CmFilePrintSetup>},
    ClientResponse{Command, Id::CmFilePrintPropertiesId, "CmFilePrintProperties",
                   Run<&voraClient::CmFilePrintProperties>},
    ClientResponse{Command, Id::CmFilePrintPreviewId, "CmFilePrintPreview", Run<&voraClient::CmFilePrintPreview>},
    ClientResponse{Enabler, Id::CmFilePrintId, "CmPrintEnable", Enable<&voraClient::CmPrintEnable>},
    ClientResponse{Enabler, Id::CmFilePrintSetupId, "CmPrintSetupEnable", Enable<&voraClient::CmPrintSetupEnable>},
    ClientResponse{Enabler, Id::CmFilePrintPreviewId, "CmPrintEnable", Enable<&voraClient::CmPrintEnable>},
    ClientResponse{Enabler, Id::CmFilePrintPropertiesId, "CmPrintSetupEnable",
                   Enable<&voraClient::CmPrintSetupEnable>},
    ClientResponse{WindowMessage, WM_DROPFILES, "EvDropFiles", DropFiles},
    ClientResponse{Command, Id::CmFileLabelSetupId, "CmFileLabelSetup", Run<&voraClient::CmFileLabelSetup>},
    ClientResponse{Enabler, Id::CmFileLabelSetupId, "CeFileLabelSetup", Enable<&voraClient::CeFileLabelSetup>},
    ClientResponse{WindowMessage, WM_SYSCOLORCHANGE, "EvSysColorChange", Run<&voraClient::EvSysColorChange>},
    ClientResponse{WindowMessage, WM_ERASEBKGND, "EvEraseBkgnd", EraseBackground},
    ClientResponse{Command, Id::CmOptionsLanguageId, "CmOptionsLanguage", Run<&voraClient::CmOptionsLanguage>},
    ClientResponse{Enabler, Id::CmOptionsSnapToGridId, "CeOptionsSnapToGrid",
                   Enable<&voraClient::CeOptionsSnapToGrid>},
    ClientResponse{Command, Id::CmOptionsSnapToGridId, "CmOptionsSnapToGrid", Run<&voraClient::CmOptionsSnapToGrid>},
    ClientResponse{Enabler, Id::CmOptionsGridVisibleId, "CeOptionsGridVisible",
                   Enable<&voraClient::CeOptionsGridVisible>},
    ClientResponse{Command, Id::CmOptionsGridVisibleId, "CmOptionsGridVisible",
                   Run<&voraClient::CmOptionsGridVisible>},
    ClientResponse{Enabler, Id::CmSnapToGuidelinesId, "CeSnapToGuidelines", Enable<&voraClient::CeSnapToGuidelines>},
    ClientResponse{Command, Id::CmSnapToGuidelinesId, "CmSnapToGuidelines", Run<&voraClient::CmSnapToGuidelines>},
    ClientResponse{Enabler, Id::CmGuidelinesVisibleId, "CeGuidelinesVisible",
                   Enable<&voraClient::CeGuidelinesVisible>},
    ClientResponse{Command, Id::CmGuidelinesVisibleId, "CmGuidelinesVisible", Run<&voraClient::CmGuidelinesVisible>},
    ClientResponse{Command, Id::CmTestPrintId, "CmTestPrint", Run<kTestPrint>},
    ClientResponse{Enabler, Id::CmTestPrintId, "CmTestPrint", Enable<kTestPrintEnable>},
    ClientResponse{Command, Id::CmFilePropertiesId, "CmFileProperties", Run<kFileProperties>},
    ClientResponse{Enabler, Id::CmFilePropertiesId, "CmFileProperties", Enable<kFilePropertiesEnable>},
    ClientResponse{Command, Id::CmFileExportToPocketId, "CmFileExportToPocket",
                   Run<&voraClient::CmFileExportToPocket>},
    ClientResponse{Enabler, Id::CmFileExportToPocketId, "CeFileExportToPocket",
                   Enable<&voraClient::CeFileExportToPocket>},
    ClientResponse{Command, Id::CmFileExportToFormId, "CmFileExportToForm", Run<&voraClient::CmFileExportToForm>},
    ClientResponse{Enabler, Id::CmFileExportToFormId, "CeFileExportToForm", Enable<&voraClient::CeFileExportToForm>},
    ClientResponse{Command, Id::CmFileExportToGantrelId, "CmFileExportToGantrel",
                   Run<&voraClient::CmFileExportToGantrel>},
    ClientResponse{Enabler, Id::CmFileExportToGantrelId, "CeFileExportToGantrel",
                   Enable<&voraClient::CeFileExportToGantrel>},
    ClientResponse{Enabler, Id::CmConfigCustomExportId, "CeConfigCustomExport",
                   Enable<&voraClient::CeConfigCustomExport>},
    ClientResponse{Command, Id::CmConfigCustomExportId, "CmConfigCustomExport",
                   Run<&voraClient::CmConfigCustomExport>},
    ClientResponse{Enabler, Id::CmViewNormalId, "CeViewNormal", Enable<&voraClient::CeViewNormal>},
    ClientResponse{Command, Id::CmViewNormalId, "CmViewNormal", Run<&voraClient::CmViewNormal>},
    ClientResponse{Enabler, Id::CmViewDataId, "CeViewData", Enable<&voraClient::CeViewData>},
    ClientResponse{Command, Id::CmViewDataId, "CmViewData", Run<&voraClient::CmViewData>},
    ClientResponse{Enabler, Id::CmViewHeaderId, "CeViewHeader", Enable<&voraClient::CeViewHeader>},
    ClientResponse{Command, Id::CmViewHeaderId, "CmViewHeader", Run<&voraClient::CmViewHeader>},
    ClientResponse{Enabler, Id::CmViewTailId, "CeViewTail", Enable<&voraClient::CeViewTail>},
    ClientResponse{Command, Id::CmViewTailId, "CmViewTail", Run<&voraClient::CmViewTail>},
    ClientResponse{Enabler, Id::CmViewMainId, "CeViewMain", Enable<&voraClient::CeViewMain>},
    ClientResponse{Command, Id::CmViewMainId, "CmViewMain", Run<&voraClient::CmViewMain>},
    ClientResponse{Enabler, Id::CmImportLabelId, "CeImportLabel", Enable<&voraClient::CeImportLabel>},
    ClientResponse{Command, Id::CmImportLabelId, "CmImportLabel", Run<&voraClient::CmImportLabel>},
    ClientResponse{Enabler, Id::CmVBarsUpdateId, "CeVBarsUpdate", Enable<&voraClient::CeVBarsUpdate>},
    ClientResponse{WindowMessage, WM_TIMER, "EvTimer", Timer},
};

}  // namespace

// The span refers to the static array itself, so it stays valid for the whole run.
std::span<const ClientResponse> Table() { return kTable; }

const ClientResponse* Find(ResponseKind kind, int id) {
  // Kind and id must both match, since command numbers and window message numbers are plain ints
  // that could coincide: a Command with id 0x0113 does not match the WM_TIMER row.
  const auto found =
      std::find_if(kTable.begin(), kTable.end(), [&](const ClientResponse& each) { return each.kind == kind && each.id == id; });
  // The address is that of the table's own row, not of a copy, so callers may keep it and must not
  // delete it.
  return found == kTable.end() ? nullptr : &*found;
}

}  // namespace ClientResponses

// Runs the matching dispatcher on this client before it returns, so message.result is ready by
// then. A null return means that no row matched and nothing was called.
const ClientResponses::ClientResponse* voraClient::Respond(ClientResponses::ClientMessage& message) {
  const ClientResponses::ClientResponse* entry = ClientResponses::Find(message.kind, message.id);
  if (entry)
    entry->dispatch(*this, message);
  return entry;
}
