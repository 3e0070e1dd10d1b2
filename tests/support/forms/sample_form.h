#pragma once

#include <string>
#include <vector>

#include "support/forms/field_rules.h"
#include "support/forms/form.h"
#include "support/forms/form_view.h"

namespace zup::testing {

// A movement-like entry form with every kind of field the rules treat differently.
inline support::FormTemplate sampleEntryForm(bool confirmAbandon = true) {
    using support::ControlKind;
    return {
        .name = "PROVA",
        .caption = "Prova",
        .width = 200,
        .height = 150,
        .confirmAbandon = confirmAbandon,
        .controls =
            {
                {.kind = ControlKind::Label, .caption = "Data:", .rect = {10, 11, 40, 8}},
                {.id = 101,
                 .kind = ControlKind::DateField,
                 .rect = {60, 10, 50, 13},
                 .variable = "data",
                 .picture = "dd/mm/yyyy",
                 .rule = support::notEmpty},
                {.id = 102,
                 .kind = ControlKind::NumberField,
                 .rect = {60, 30, 60, 13},
                 .variable = "importo",
                 .picture = "@E 999,999.99",
                 .alignment = support::Alignment::Right,
                 .rule = support::notEmpty},
                {.id = 103,
                 .kind = ControlKind::DropDownList,
                 .rect = {60, 50, 100, 60},
                 .variable = "causale"},
                {.id = 104,
                 .kind = ControlKind::DateField,
                 .rect = {60, 70, 50, 13},
                 .variable = "valuta",
                 .picture = "dd/mm/yyyy"},
                {.id = 105,
                 .kind = ControlKind::EditableDropDown,
                 .rect = {60, 90, 80, 60},
                 .variable = "assegno",
                 .length = 12},
                {.id = 106,
                 .kind = ControlKind::TextField,
                 .rect = {60, 110, 100, 13},
                 .variable = "note",
                 .picture = "@!",
                 .length = 10},
                {.id = 201,
                 .kind = ControlKind::PushButton,
                 .caption = "&Conferma",
                 .rect = {10, 130, 50, 14},
                 .defaultButton = true},
                {.id = 202,
                 .kind = ControlKind::PushButton,
                 .caption = "&Annulla",
                 .rect = {65, 130, 50, 14}},
            },
    };
}

// A dialog with a folder of two pages, the second holding a date and the "causale" variable.
inline support::FormTemplate sampleFolderForm() {
    using support::ControlKind;
    support::FormTemplate first{.name = "P1", .caption = "Primo"};
    first.controls = {{.id = 301,
                       .kind = ControlKind::TextField,
                       .rect = {10, 10, 80, 13},
                       .variable = "banca",
                       .length = 20}};
    support::FormTemplate second{.name = "P2", .caption = "Secondo"};
    second.controls = {
        {.id = 401, .kind = ControlKind::DateField, .rect = {10, 10, 50, 13}, .variable = "data"},
        {.id = 402,
         .kind = ControlKind::TextField,
         .rect = {10, 30, 80, 13},
         .variable = "causale",
         .length = 25}};
    support::FormTemplate dialog{.name = "CARTELLA",
                                 .caption = "Cartella",
                                 .width = 200,
                                 .height = 120,
                                 .confirmAbandon = true};
    dialog.controls = {
        {.id = 101,
         .kind = ControlKind::TextField,
         .rect = {10, 10, 80, 13},
         .variable = "cassa",
         .length = 10},
        {.id = 102,
         .kind = ControlKind::Folder,
         .rect = {10, 30, 180, 70},
         .pages = {first, second}},
        {.id = 201,
         .kind = ControlKind::PushButton,
         .caption = "&Conferma",
         .rect = {10, 100, 50, 14}},
        {.id = 202,
         .kind = ControlKind::PushButton,
         .caption = "&Annulla",
         .rect = {65, 100, 50, 14}},
    };
    return dialog;
}

// A view that remembers what the rules asked of it.
class RecordingView : public support::FormView {
  public:
    std::vector<int> shown, focused, reloaded, pages;
    int repaints = 0;
    int closedWith = -1;

    void showControl(const support::FormControl& control) override {
        shown.push_back(control.id());
    }
    void focusControl(const support::FormControl& control) override {
        focused.push_back(control.id());
    }
    void placeCaret(const support::FormControl&, int) override {}
    void reloadRows(const support::FormControl& control) override {
        reloaded.push_back(control.id());
    }
    void showPage(const support::FormControl&, int page) override { pages.push_back(page); }
    void paintNow() override { ++repaints; }
    void closeForm(int result) override { closedWith = result; }
};

}  // namespace zup::testing
