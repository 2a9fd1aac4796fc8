/*
 * Holds the layouts of the update dialog and its error dialog as JSON text compiled into the
 * program, and registers them as default resources under their prefab paths. The JSON ties itself
 * to code by plain strings: component types, field names, child paths and method names. The
 * compiler checks none of these, so a rename on either side has to be repeated on the other by
 * hand.
 */
#include "update/UpdateDialogTemplates.h"

#include "engine/assets/Resources.h"

namespace gs {

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* BuiltinUpdateDlgTemplate() {
    // Each "ref" spells out the names of nested children from below the root: "Panel/Bar/Fill" is
    // Fill inside Bar inside Panel. Renaming or moving a child therefore means changing its ref
    // too. mProgress refers to Fill, not to Bar, which is the dark background behind it; Fill
    // starts with a fillAmount of 0, an empty bar. The three Text children are given no text here.
    // The raw string ends at the first )json" so that sequence must not occur inside the layout,
    // and JSON has no room for comments of its own.
    return R"json({
  "name": "UpdateDlg",
  "rect": true,
  "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [
    {"type": "UpdateDlg",
     "fields": {"mLocalVerObj": {"ref": "Panel/LocalVersion"},
                "mRemoteVerObj": {"ref": "Panel/RemoteVersion"},
                "mUpdateStatus": {"ref": "Panel/Status"},
                "mProgress": {"ref": "Panel/Bar/Fill"}}}
  ],
  "children": [
    {"name": "Panel", "rect": true,
     "transform": {"sizeDelta": [600, 300]},
     "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.75]}}],
     "children": [
       {"name": "LocalVersion", "rect": true,
        "transform": {"anchoredPosition": [0, 100], "sizeDelta": [560, 40]},
        "components": [{"type": "Text", "fields": {"fontSize": 24, "color": [1, 1, 1, 1]}}]},
       {"name": "RemoteVersion", "rect": true,
        "transform": {"anchoredPosition": [0, 50], "sizeDelta": [560, 40]},
        "components": [{"type": "Text", "fields": {"fontSize": 24, "color": [1, 1, 1, 1]}}]},
       {"name": "Bar", "rect": true,
        "transform": {"anchoredPosition": [0, -20], "sizeDelta": [520, 24]},
        "components": [{"type": "Image", "fields": {"color": [0.2, 0.2, 0.2, 1]}}],
        "children": [
          {"name": "Fill", "rect": true,
           "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           "components": [{"type": "Image",
                           "fields": {"fillAmount": 0, "fillMethod": "Horizontal", "color": [0.2, 0.8, 0.3, 1]}}]}
        ]},
       {"name": "Status", "rect": true,
        "transform": {"anchoredPosition": [0, -80], "sizeDelta": [560, 40]},
        "components": [{"type": "Text", "fields": {"fontSize": 22, "color": [1, 0.9, 0.6, 1]}}]}
     ]}
  ]
}
)json";
}

// Has the same lifetime as the text of the update dialog.
const char* BuiltinUpdateErrDlgTemplate() {
    // The three buttons differ in name, label, position and the method named in onClick: Retry,
    // Close and Cancel. Their centres are 180 apart and each is 160 wide, which leaves gaps of 20;
    // a wider button needs new positions as well. The labels set raycastTarget to false so that
    // the text lying over a button does not take the click meant for it.
    return R"json({
  "name": "UpdateErrDlg",
  "rect": true,
  "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [
    {"type": "UpdateErrDlg", "fields": {"info": {"ref": "Panel/Info"}}}
  ],
  "children": [
    {"name": "Panel", "rect": true,
     "transform": {"sizeDelta": [600, 320]},
     "components": [{"type": "Image", "fields": {"color": [0.1, 0.1, 0.1, 0.9]}}],
     "children": [
       {"name": "Info", "rect": true,
        "transform": {"anchoredPosition": [0, 60], "sizeDelta": [560, 140]},
        "components": [{"type": "Text", "fields": {"fontSize": 24, "color": [1, 1, 1, 1]}}]},
       {"name": "Retry", "rect": true,
        "transform": {"anchoredPosition": [-180, -100], "sizeDelta": [160, 60]},
        "components": [{"type": "Image"},
                       {"type": "Button", "fields": {"onClick": [{"target": {"ref": ""}, "method": "Retry"}]}}],
        "children": [{"name": "Label", "rect": true,
                      "components": [{"type": "Text", "fields": {"text": "Retry", "fontSize": 24, "raycastTarget": false}}]}]},
       {"name": "Close", "rect": true,
        "transform": {"anchoredPosition": [0, -100], "sizeDelta": [160, 60]},
        "components": [{"type": "Image"},
                       {"type": "Button", "fields": {"onClick": [{"target": {"ref": ""}, "method": "Close"}]}}],
        "children": [{"name": "Label", "rect": true,
                      "components": [{"type": "Text", "fields": {"text": "Close", "fontSize": 24, "raycastTarget": false}}]}]},
       {"name": "Cancel", "rect": true,
        "transform": {"anchoredPosition": [180, -100], "sizeDelta": [160, 60]},
        "components": [{"type": "Image"},
                       {"type": "Button", "fields": {"onClick": [{"target": {"ref": ""}, "method": "Cancel"}]}}],
        "children": [{"name": "Label", "rect": true,
                      "components": [{"type": "Text", "fields": {"text": "Cancel", "fontSize": 24, "raycastTarget": false}}]}]}
     ]}
  ]
}
)json";
}

// Neither layout is registered until this has been called. The paths given here are the keys of
// the two defaults, so code that loads the dialogs has to ask for exactly these strings.
void RegisterBuiltinUpdateDialogs() {
    Resources::SetDefault("Prefabs/UpdateDlg", BuiltinUpdateDlgTemplate());
    Resources::SetDefault("Prefabs/UpdateErrDlg", BuiltinUpdateErrDlgTemplate());
}

}  // namespace gs
