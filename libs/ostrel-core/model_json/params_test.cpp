// The parameter records and unions of the actions, on the text and the buffered road.
#include <gtest/gtest.h>

#include "ostrel-core/model_json/browser_capture.hpp"
#include "ostrel-core/model_json/device_params.hpp"
#include "ostrel-core/model_json/model_json_testing.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/utility_params.hpp"
#include "ostrel-core/model_json/window_text_params.hpp"

namespace ostrel::core::json {
namespace {

using namespace testing;

// Errors met while the source is scanned as text carry the place where they occurred, but the body
// is read from a buffered copy and its errors get a place only when the enclosing record ends. A
// missing `mode` in an empty source is thus reported at column 12, the inner closing brace, and a
// missing `path` at column 27, the last brace of the whole text.
TEST(ModelJsonParams, DocumentAndLinkSources) {
    const auto doc = &outcome<OpenDocumentParams>;
    // The buffered link row with tag 1 proves that the index means `fixed`: its `url` of 5 is
    // refused as not a string, where `input` would have ignored the key.
    const auto link = &outcome<OpenLinkParams>;
    // In the array form the first element is the tag, and the lengths in the messages count what
    // follows it, so `["input","p"]` has length 1 where 0 is expected. `input` lets stray keys
    // pass in an object but refuses surplus elements in an array. Rows on the buffered road expect
    // no line or column, because a buffered value keeps none.
    expect_outcomes({
        {doc, kText, R"({"source":{"mode":"fixed","path":"C:\\a.pdf"}})", "ok"},
        {doc, kText, R"({"source":{"path":"p","mode":"fixed"}})", "ok"},
        {doc, kText, R"({"source":{"mode":"input","path":"p"}})", "ok"},
        {doc, kText, R"({"source":["input"]})", "ok"},
        {doc, kText, R"({"source":{"mode":"fixed"}})", "missing field `path` at line 1 column 27"},
        {doc, kText, R"({"source":{"mode":"fixed","path":"p","name":1}})",
         "unknown field `name`, expected `path` at line 1 column 47"},
        {doc, kText, R"({"source":{"mode":"Fixed"}})",
         "unknown variant `Fixed`, expected `input` or `fixed` at line 1 column 25"},
        {doc, kText, R"({"source":{}})", "missing field `mode` at line 1 column 12"},
        {doc, kText, R"({"source":{"mode":"input","mode":"input"}})",
         "duplicate field `mode` at line 1 column 32"},
        {doc, kText, R"({"source":["input","p"]})",
         "invalid length 1, expected 0 elements in sequence at line 1 column 24"},
        {doc, kText, R"({"source":["fixed"]})",
         "invalid length 0, expected struct variant DocumentSource::Fixed with 1 element at line 1 column "
         "20"},
        // The body is always buffered, so a surplus element is an invalid length, not trailing characters.
        {doc, kText, R"({"source":["fixed","a","b"]})",
         "invalid length 2, expected 1 element in sequence at line 1 column 28"},
        {doc, kText, R"({"source":null})",
         "invalid type: null, expected internally tagged enum DocumentSource at line 1 column 14"},
        {doc, kText, R"({"source":[]})", "missing field `mode` at line 1 column 12"},
        // A numeric tag: refused from text, an index from a buffered value.
        {doc, kText, R"({"source":{"mode":1,"path":"p"}})",
         "invalid type: integer `1`, expected variant identifier at line 1 column 19"},
        {doc, kBuffered, R"({"source":{"mode":1,"path":"p"}})", "ok"},
        {doc, kBuffered, R"({"source":{"mode":2}})",
         "invalid value: integer `2`, expected variant index 0 <= i < 2"},
        {doc, kBuffered, R"({"source":{"mode":0,"x":1}})", "ok"},
        {doc, kBuffered, R"({"source":["fixed","a","b"]})",
         "invalid length 2, expected 1 element in sequence"},
        {link, kText, R"({"source":{"url":"u","mode":"fixed"}})", "ok"},
        {link, kText, R"({"source":{"mode":"input","url":"u"}})", "ok"},
        {link, kText, R"({"source":{"mode":"fixed"}})", "missing field `url` at line 1 column 27"},
        {link, kText, R"({"source":{"mode":"fixed","url":"u","title":"t"}})",
         "unknown field `title`, expected `url` at line 1 column 49"},
        {link, kText, R"({"source":{"url":"u"}})", "missing field `mode` at line 1 column 21"},
        {link, kText, R"({"source":{"mode":"link"}})",
         "unknown variant `link`, expected `input` or `fixed` at line 1 column 24"},
        {link, kText, R"({"source":"fixed"})",
         "invalid type: string \"fixed\", expected internally tagged enum LinkSource at line 1 column 17"},
        {link, kBuffered, R"({"source":{"mode":1,"url":5}})", "invalid type: integer `5`, expected a string"},
    });
}

// These records are read straight from the text, so an inner error is placed where the inner
// record ends. The target without `kind` fails at column 26, its own closing brace, and not at
// column 27 where the outer record closes.
TEST(ModelJsonParams, OpeningRecords) {
    // A surplus array element shows the two roads apart. The text reader stops after the last
    // field and meets the third element of `["b","d","e"]` at column 10 as trailing characters,
    // while the buffered reader knows the full count and reports length 3. An unknown key is
    // refused as soon as the key is read, before its value: `id` ends at column 41. Reading does
    // not judge content, so an empty `url` passes.
    expect_outcomes({
        {&outcome<AppRef>, kText, R"({"binding_id":"b"})",
         "missing field `display_name` at line 1 column 18"},
        {&outcome<AppRef>, kText, R"({})", "missing field `binding_id` at line 1 column 2"},
        {&outcome<AppRef>, kText, R"(["b","d"])", "ok"},
        {&outcome<AppRef>, kText, R"(["b"])",
         "invalid length 1, expected struct AppRef with 2 elements at line 1 column 5"},
        {&outcome<AppRef>, kText, R"(["b","d","e"])", "trailing characters at line 1 column 10"},
        {&outcome<AppRef>, kBuffered, R"(["b","d","e"])",
         "invalid length 3, expected 2 elements in sequence"},
        {&outcome<AppRef>, kText, R"({"binding_id":"b","display_name":"d","id":1})",
         "unknown field `id`, expected `binding_id` or `display_name` at line 1 column 41"},
        {&outcome<NotifyParams>, kText, R"({"title":5,"message":"m"})",
         "invalid type: integer `5`, expected a string at line 1 column 10"},
        {&outcome<OpenWebParams>, kText, R"({"url":""})", "ok"},
        {&outcome<OpenFileOrFolderParams>, kText, R"({"target":{"path":"C:\\a"}})",
         "missing field `kind` at line 1 column 26"},
        {&outcome<OpenFileOrFolderParams>, kText, R"({"target":{"path":"C:\\a","kind":"File"}})",
         "unknown variant `File`, expected `file` or `folder` at line 1 column 39"},
        {&outcome<OpenFileOrFolderParams>, kText, R"({"target":{"path":"C:\\a","kind":{"folder":null}}})",
         "ok"},
        {&outcome<OpenTabSetParams>, kText, R"(["a","b"])", "ok"},
        {&outcome<OpenTabSetParams>, kText, R"({"tab_set_id":"a","display_name":"b","url":"u"})",
         "unknown field `url`, expected `tab_set_id` or `display_name` at line 1 column 42"},
    });
}

TEST(ModelJsonParams, ChordsAndWindows) {
    // A modifier may be written as a map from its name to nothing. A buffered value accepts an
    // empty map as that nothing, but the text road insists on null and refuses `{"ctrl":{}}`.
    // Unlike the tag of a tagged union, a modifier cannot be given as an index on either road;
    // only the message differs.
    const auto hotkey = &outcome<SendHotkeyParams>;
    // The monitor may be left out of the array or be null, so two elements are enough although the
    // message for a shorter array speaks of 3. The value 256 is one past the largest u8.
    const auto arrange = &outcome<ArrangeWindowParams>;
    // Here the monitor is required, and null is refused where `ArrangeWindowParams` takes it. The
    // row with the large numbers tests both ends of i32: -2147483648 is accepted as `x`, and
    // 2147483648, one past the maximum, is refused as `y` at column 63, where that number ends.
    const auto placement = &outcome<WindowPlacement>;
    // This text is 37 characters long and the expected columns below depend on it: `[` plus the
    // app plus `]` ends at column 39. Changing it shifts every column that comes after it.
    const std::string app = R"({"binding_id":"b","display_name":"d"})";
    expect_outcomes({
        {hotkey, kText, R"({"chord":{"modifiers":[],"key":"F5"}})", "ok"},
        {hotkey, kText, R"({"chord":{"modifiers":"ctrl","key":"F5"}})",
         "invalid type: string \"ctrl\", expected a sequence at line 1 column 28"},
        {hotkey, kText, R"({"chord":null})",
         "invalid type: null, expected struct KeyChord at line 1 column 13"},
        {hotkey, kBuffered, R"({"chord":{"modifiers":[{"ctrl":{}},"win"],"key":"a"}})", "ok"},
        {hotkey, kText, R"({"chord":{"modifiers":[{"ctrl":{}}],"key":"a"}})",
         "invalid type: map, expected unit at line 1 column 31"},
        {hotkey, kText, R"({"chord":{"modifiers":[0],"key":"a"}})", "expected value at line 1 column 24"},
        {hotkey, kBuffered, R"({"chord":{"modifiers":[0],"key":"a"}})",
         "invalid type: integer `0`, expected string or map"},
        {arrange, kText, "[" + app + R"(,"left_half"])", "ok"},
        {arrange, kText, "[" + app + R"(,"left_half",1])", "ok"},
        {arrange, kText, "[" + app + R"(])",
         "invalid length 1, expected struct ArrangeWindowParams with 3 elements at line 1 column 39"},
        {arrange, kText, R"({"target":)" + app + R"(,"preset":"full","monitor":256})",
         "invalid value: integer `256`, expected u8 at line 1 column 77"},
        {arrange, kBuffered, R"({"target":)" + app + R"(,"preset":"full","monitor":null})", "ok"},
        {placement, kText, "[" + app + ",0,1,2,3,4]",
         "invalid length 6, expected struct WindowPlacement with 7 elements at line 1 column 49"},
        {placement, kBuffered, "[" + app + ",0,1,2,3,4,1]", "invalid type: integer `1`, expected a boolean"},
        {placement, kText, R"({"app":)" + app + R"(,"monitor":null})",
         "invalid type: null, expected u8 at line 1 column 59"},
        {placement, kText, "[" + app + ",0,-2147483648,2147483648,3,4,true]",
         "invalid value: integer `2147483648`, expected i32 at line 1 column 63"},
        {placement, kText, R"({"w":1})",
         "unknown field `w`, expected one of `app`, `monitor`, `x`, `y`, `width`, `height`, `maximized` at "
         "line 1 column 4"},
        {&outcome<ArrangeWindowsParams>, kText, R"({"windows":[]})", "ok"},
    });
}

TEST(ModelJsonParams, DeviceSettingsValuesAndCommands) {
    // Both parts of a setting change may use the array form at once, so
    // `[["volume","D"],["percent",40]]` reads the same two unions as the object spelling.
    const auto set = &outcome<SetDevice>;
    // This union keeps its content under a key of its own, beside the tag. Its array form
    // therefore counts the tag: `["percent"]` has length 1, whereas `["volume"]` for a
    // `DeviceSetting` has length 0. The content may come before the tag in an object, and errors
    // inside it still carry a column on the text road, as with 256 at column 29.
    const auto value = &outcome<DeviceValue>;
    // Read on its own, with no record around it, this union has nothing to give a place to errors
    // from its buffered body, so `missing field` for `device_id` comes without line and column
    // even on the text road. A bad tag is still found in the text and keeps its column. Unlike the
    // `input` sources, `output_device` refuses keys beside the tag.
    const auto setting = &outcome<DeviceSetting>;
    // The messages name the type `Wire`, not `DeviceCommand`. Seven tags give the indices 0 to 6,
    // so a buffered 6 is accepted and picks the variant that takes a `destination`, while 7 is the
    // first one refused. A repeated `destination` is an error even when both values agree.
    const auto command = &outcome<DeviceCommand>;
    // The missing field is reported only at the end of the object, so the text without `direction`
    // fails at column 17, its closing brace.
    const auto toggle = &outcome<ToggleAudioDevice>;
    expect_outcomes({
        {toggle, kText, R"(["output","A","B"])", "ok"},
        {toggle, kText, R"(["input","A"])",
         "invalid length 2, expected struct ToggleAudioDevice with 3 elements at line 1 column 13"},
        {toggle, kText, R"({"a":"A","b":"B"})", "missing field `direction` at line 1 column 17"},
        {toggle, kText, R"({"direction":"output","a":"A","b":"B","c":1})",
         "unknown field `c`, expected one of `direction`, `a`, `b` at line 1 column 41"},
        {set, kText, R"({"setting":{"kind":"volume","device_id":"D"},"value":{"kind":"percent","value":40}})",
         "ok"},
        {set, kText, R"([["volume","D"],["percent",40]])", "ok"},
        {set, kText, R"({"value":{"kind":"toggle","value":true}})",
         "missing field `setting` at line 1 column 40"},
        {setting, kText, R"({"kind":"output_device"})", "ok"},
        {setting, kText, R"(["output_device"])", "ok"},
        {setting, kText, R"({"kind":"output_device","device_id":"D"})",
         "unknown field `device_id`, there are no fields"},
        {setting, kText, R"(["output_device","D"])", "invalid length 1, expected 0 elements in sequence"},
        {setting, kText, R"({"device_id":"D","kind":"brightness"})", "ok"},
        {setting, kText, R"({"kind":"volume"})", "missing field `device_id`"},
        {setting, kText, R"(["volume"])",
         "invalid length 0, expected struct variant DeviceSetting::Volume with 1 element"},
        {setting, kText, R"(["volume","D","E"])", "invalid length 2, expected 1 element in sequence"},
        {setting, kText, R"({"kind":"volume","device_id":"D","name":"n"})",
         "unknown field `name`, expected `device_id`"},
        {setting, kText, R"({"kind":"Volume"})",
         "unknown variant `Volume`, expected one of `volume`, `output_mute`, `microphone_mute`, "
         "`brightness`, `output_device` at line 1 column 16"},
        {value, kText, R"({"value":true,"kind":"toggle"})", "ok"},
        {value, kText, R"({"kind":"percent","value":256})",
         "invalid value: integer `256`, expected u8 at line 1 column 29"},
        {value, kText, R"({"kind":"toggle","value":1})",
         "invalid type: integer `1`, expected a boolean at line 1 column 26"},
        {value, kText, R"({"kind":"percent"})", "missing field `value` at line 1 column 18"},
        {value, kText, R"({"value":3})", "missing field `kind` at line 1 column 11"},
        {value, kText, R"(["percent"])",
         "invalid length 1, expected adjacently tagged enum DeviceValue at line 1 column 11"},
        {value, kText, R"(["output_roles",[]])", "ok"},
        {value, kText, R"({"kind":"percent","value":3,"unit":1})",
         "invalid value: string \"unit\", expected \"kind\" or \"value\" at line 1 column 34"},
        {value, kText, R"({"kind":"x"})",
         "unknown variant `x`, expected one of `percent`, `toggle`, `output_roles` at line 1 column 11"},
        {value, kBuffered, R"([0,40])", "ok"},
        {value, kText, R"([0,40])",
         "invalid type: integer `0`, expected variant identifier at line 1 column 2"},
        {value, kBuffered, R"([0,40,1])", "invalid length 3, expected 2 elements in sequence"},
        {command, kText, R"({"command":"play_pause"})", "ok"},
        {command, kText, R"(["play_pause"])", "ok"},
        {command, kText, R"({"command":"volume_up","destination":"sound"})",
         "unknown field `destination`, there are no fields"},
        {command, kText, R"(["volume_up",null])", "invalid length 1, expected 0 elements in sequence"},
        {command, kText, R"({"destination":"display","command":"open_settings"})", "ok"},
        {command, kText, R"({"command":"open_settings"})", "missing field `destination`"},
        {command, kText, R"({"command":"open_settings","destination":"sound","destination":"sound"})",
         "duplicate field `destination`"},
        {command, kText, R"({"command":"open_settings","destination":{"bluetooth":null}})", "ok"},
        {command, kBuffered, R"({"command":"open_settings","destination":{"sound":{}}})", "ok"},
        {command, kText, R"({"command":"open_settings","destination":"Sound"})",
         "unknown variant `Sound`, expected one of `sound`, `bluetooth`, `display`, `network`, `clipboard`, "
         "`default_apps`"},
        {command, kText, R"(["open_settings"])",
         "invalid length 0, expected struct variant Wire::OpenSettings with 1 element"},
        {command, kText, R"(["open_settings","sound","display"])",
         "invalid length 2, expected 1 element in sequence"},
        {command, kText, R"({"command":0})",
         "invalid type: integer `0`, expected variant identifier at line 1 column 12"},
        {command, kBuffered, R"({"command":6,"destination":"network"})", "ok"},
        {command, kBuffered, R"({"command":7})",
         "invalid value: integer `7`, expected variant index 0 <= i < 7"},
        {command, kText, R"("play_pause")",
         "invalid type: string \"play_pause\", expected internally tagged enum Wire at line 1 column 12"},
    });
}

TEST(ModelJsonParams, UtilityScheduleStudyAndFileOperations) {
    // Which keys are allowed depends on the variant chosen: `path` belongs to `wallpaper` but is
    // unknown to `current_window`, which expects `preset`. The tag may come last, since the other
    // keys are held until it is known. The minutes are a u16, so 65536 is the first value too
    // large.
    const auto utility = &outcome<WindowsUtility>;
    // The two fields after `app` may be missing from an object or be null, but the array form
    // needs all three places: `[app,null,null]` reads and `[app]` does not. This differs from
    // `ArrangeWindowParams`, whose last element can be dropped. A time may be negative, but not
    // fractional.
    const auto schedule = &outcome<ProgramSchedule>;
    // Zero minutes is accepted, as reading checks the range of the type and nothing more; -1 fails
    // because the type is unsigned.
    const auto study = &outcome<StudyCommand>;
    const auto file = &outcome<FileOperation>;
    const std::string app = R"({"binding_id":"b","display_name":"d"})";
    expect_outcomes({
        {utility, kText, R"({"command":"notepad"})", "ok"},
        {utility, kText, R"(["cancel_shutdown"])", "ok"},
        {utility, kText, R"({"command":"lock_screen","minutes":1})",
         "unknown field `minutes`, there are no fields"},
        {utility, kText, R"(["sleep",null])", "invalid length 1, expected 0 elements in sequence"},
        {utility, kText, R"({"path":"C:\\w.png","command":"wallpaper"})", "ok"},
        {utility, kText, R"(["wallpaper"])",
         "invalid length 0, expected struct variant WindowsUtility::Wallpaper with 1 element"},
        {utility, kText, R"(["shutdown_timer",30,1])", "invalid length 2, expected 1 element in sequence"},
        {utility, kText, R"({"command":"shutdown_timer","minutes":65536})",
         "invalid value: integer `65536`, expected u16"},
        {utility, kText, R"({"command":"current_window","path":"p"})",
         "unknown field `path`, expected `preset`"},
        {utility, kText, R"({"command":"Notepad"})",
         "unknown variant `Notepad`, expected one of `notepad`, `calculator`, `task_manager`, "
         "`toggle_theme`, `sleep`, "
         "`color_picker`, `current_window`, `wallpaper`, `lock_screen`, `shutdown_timer`, `cancel_shutdown` "
         "at line 1 column 20"},
        {utility, kBuffered, R"({"command":0})", "ok"},
        {schedule, kText, R"({"app":)" + app + "}", "ok"},
        {schedule, kText, "[" + app + ",null,null]", "ok"},
        {schedule, kText, "[" + app + "]",
         "invalid length 1, expected struct ProgramSchedule with 3 elements at line 1 column 39"},
        {schedule, kText, R"({"start_at":1})", "missing field `app` at line 1 column 14"},
        {schedule, kText, R"({"app":)" + app + R"(,"start_at":1.5})",
         "invalid type: floating point `1.5`, expected i64 at line 1 column 59"},
        {schedule, kText, R"({"app":)" + app + R"(,"start_at":-5})", "ok"},
        {study, kText, R"({"operation":"start","minutes":0,"keep_screen_on":false})", "ok"},
        {study, kText, R"({"operation":"start","minutes":30})", "missing field `keep_screen_on`"},
        {study, kText, R"({"operation":"start","minutes":-1,"keep_screen_on":true})",
         "invalid value: integer `-1`, expected u16"},
        {study, kText, R"({"operation":"stop","minutes":5})", "unknown field `minutes`, there are no fields"},
        {study, kText, R"(["stop",5])", "invalid length 1, expected 0 elements in sequence"},
        {study, kText, R"({"operation":"pause"})",
         "unknown variant `pause`, expected `start` or `stop` at line 1 column 20"},
        {file, kText, R"({"source":"a.txt","into_folder":"D","operation":"copy"})", "ok"},
        {file, kText, R"(["copy","a.txt"])",
         "invalid length 1, expected struct variant FileOperation::Copy with 2 elements"},
        {file, kText, R"(["copy","a","b","c"])", "invalid length 3, expected 2 elements in sequence"},
        {file, kText, R"({"operation":"rename","source":"a","into_folder":"D"})",
         "unknown field `into_folder`, expected `source` or `new_name`"},
        {file, kText, R"({"operation":"co\u0070y","source":"a","into_folder":"D"})", "ok"},
        {file, kText, R"({"operation":"Copy"})",
         "unknown variant `Copy`, expected one of `copy`, `move`, `rename` at line 1 column 19"},
        {file, kText, R"({"operation":1})",
         "invalid type: integer `1`, expected variant identifier at line 1 column 14"},
    });
}

TEST(ModelJsonParams, BrowserAndCaptureCommands) {
    // Stash indices are limited to 0 through 199, and the rows for 199 and 200 sit on either side
    // of that limit. Repeats are refused even when not adjacent, as in `[3,1,3]`. Values that are
    // no usize at all, such as -1 and 1.5, fail as plain number errors and never reach the
    // selection rule.
    const auto browser = &outcome<BrowserCommand>;
    // The output is itself a tagged union inside a buffered body, so its errors carry no place
    // either, as the missing `to` shows. `region` takes no output, while the other two areas
    // require one. An empty folder path is accepted.
    const auto capture = &outcome<CaptureCommand>;
    // Already in the canonical spelling, lower case with hyphens and no braces, so these rows test
    // the selection and not the rewriting of the id.
    const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    expect_outcomes({
        {browser, kText, R"({"command":"close_others"})", "ok"},
        {browser, kText, R"({"command":"toggle_mute","tab":1})", "unknown field `tab`, there are no fields"},
        {browser, kText, R"({"duplicates_only":false,"operation":"pin","command":"each_tab"})", "ok"},
        {browser, kText, R"({"command":"each_tab","operation":"pin"})", "missing field `duplicates_only`"},
        {browser, kText, R"({"command":"each_tab","operation":"pin","duplicates_only":1})",
         "invalid type: integer `1`, expected a boolean"},
        {browser, kText, R"(["each_tab","pin"])",
         "invalid length 1, expected struct variant Wire::EachTab with 2 elements"},
        {browser, kText, R"({"command":"copy_links","scope":"current_tab","mode":1})",
         "unknown field `mode`, expected `scope` or `format`"},
        {browser, kText, R"({"command":"restore_stash","indices":[0]})", "missing field `id`"},
        // The stash selection rule holds on every reading.
        {browser, kText, R"({"command":"restore_stash","id":")" + id + R"(","indices":[0,199]})", "ok"},
        {browser, kText, R"({"command":"restore_stash","id":")" + id + R"(","indices":[200]})",
         "invalid stash selection"},
        {browser, kBuffered, R"({"command":"restore_stash","id":")" + id + R"(","indices":[3,1,3]})",
         "duplicate stash selection"},
        {browser, kBuffered, R"({"command":"restore_stash","id":"nope","indices":[1]})",
         "invalid stash selection"},
        {browser, kBuffered, R"({"command":"restore_stash","id":")" + id + R"(","indices":[-1]})",
         "invalid value: integer `-1`, expected usize"},
        {browser, kBuffered, R"({"command":"restore_stash","id":")" + id + R"(","indices":[1.5]})",
         "invalid type: floating point `1.5`, expected usize"},
        {capture, kText, R"({"area":"region","output":{"to":"clipboard"}})",
         "unknown field `output`, there are no fields"},
        {capture, kText, R"({"area":"full_screen"})", "missing field `output`"},
        {capture, kText, R"(["active_window",{"to":"clipboard"},1])",
         "invalid length 2, expected 1 element in sequence"},
        {capture, kText, R"(["full_screen"])",
         "invalid length 0, expected struct variant Wire::FullScreen with 1 element"},
        {capture, kText, R"({"area":2})",
         "invalid type: integer `2`, expected variant identifier at line 1 column 9"},
        {capture, kText, R"({"area":"Region"})",
         "unknown variant `Region`, expected one of `region`, `active_window`, `full_screen` at line 1 "
         "column 16"},
        {capture, kText, R"({"area":"r\u0065gion"})", "ok"},
        {capture, kText, R"({"area":"full_screen","output":{"to":"clipboard","path":"p"}})",
         "unknown field `path`, there are no fields"},
        {capture, kText, R"({"area":"full_screen","output":{"to":"folder","path":5}})",
         "invalid type: integer `5`, expected a string"},
        {capture, kText, R"({"area":"full_screen","output":["folder",""]})", "ok"},
        {capture, kText, R"({"area":"full_screen","output":{}})", "missing field `to`"},
    });
}

// An id in upper case and braces is accepted but stored in lower case without them, so equal ids
// compare equal however they were written.
TEST(ModelJsonParams, StashIdComesOutCanonical) {
    const auto read = read_ok<BrowserCommand>(
        kText,
        R"({"command":"restore_stash","id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}","indices":[2,0]})");
    // The indices must come back as 2, 0: the reader keeps the given order and does not sort them.
    EXPECT_EQ(read,
              BrowserCommand(browser_command::RestoreStash{"0f8fad5b-d9cb-469f-a165-70867728950e", {2, 0}}));
}

// The text may stand directly under `text` or inside a tagged `source`. When neither form fits,
// the separate reasons are dropped for one general message without a place. Giving both keys fails
// too, since each form refuses the key of the other.
TEST(ModelJsonParams, TypedTextTriesBothForms) {
    const auto typed = &outcome<TypeTextParams>;
    // A numeric `mode` is accepted here even on the text road, because the value is buffered first
    // so that both forms can be tried on it. `DocumentSource` read from text refuses the same
    // thing.
    expect_outcomes({
        {typed, kText, R"({"text":""})", "ok"},
        {typed, kText, R"({"source":{"mode":"input"}})", "ok"},
        {typed, kText, R"({"source":{"mode":1}})", "ok"},
        {typed, kText, R"({"source":["input"]})", "ok"},
        {typed, kText, R"({"source":{"text":"t","mode":"fixed"}})", "ok"},
        {typed, kText, R"(["t"])", "ok"},
        {typed, kText, R"({"source":{}})", "data did not match any variant of untagged enum Wire"},
        {typed, kText, R"({"text":"a","source":{"mode":"input"}})",
         "data did not match any variant of untagged enum Wire"},
        {typed, kBuffered, R"({"txt":"a"})", "data did not match any variant of untagged enum Wire"},
        {typed, kValue, R"({"source":{"mode":"input"}})", "ok"},
    });
    // The short form leaves no trace in the result: it yields the same `Fixed` value as the
    // spelled-out source in the next check.
    EXPECT_EQ(read_ok<TypeTextParams>(kText, R"({"text":"hi"})"), TypeTextParams{text_source::Fixed{"hi"}});
    EXPECT_EQ(read_ok<TypeTextParams>(kBuffered, R"({"source":{"mode":"fixed","text":"hi"}})"),
              TypeTextParams{text_source::Fixed{"hi"}});
    // Index 1 means `input` in this union, the reverse of `DocumentSource` and `LinkSource`, where
    // 1 is `fixed`. Were it `fixed` here, the array would lack its text and fail.
    EXPECT_EQ(read_ok<TypeTextParams>(kBuffered, R"({"source":[1]})"), TypeTextParams{text_source::Input{}});
}

// Each form's own refusals, on a buffered value that stays whole for the other try.
TEST(ModelJsonParams, TypedTextFormReaders) {
    struct Row {
        std::string text;
        // The message expected from the form that has `text` at the top.
        std::string legacy;
        // The message expected from the form that has `source` at the top.
        std::string sourced;
    };
    // Each row is refused by both forms, often at different points. For `["a","b"]` the first form
    // takes a as its text and then objects to the length 2, while the second fails at once because
    // a is no source. The repeated `text` and `mode` rows also show that buffering keeps duplicate
    // keys, leaving it to the form readers to report them. Unlike `DocumentSource`, this `input`
    // refuses a key beside its tag.
    const Row rows[] = {
        {R"({})", "missing field `text`", "missing field `source`"},
        {R"({"text":"a","text":"b"})", "duplicate field `text`", "unknown field `text`, expected `source`"},
        {R"({"txt":"a"})", "unknown field `txt`, expected `text`", "unknown field `txt`, expected `source`"},
        {R"([])", "invalid length 0, expected struct LegacyText with 1 element",
         "invalid length 0, expected struct SourcedText with 1 element"},
        {R"(["a","b"])", "invalid length 2, expected 1 element in sequence",
         "invalid type: string \"a\", expected internally tagged enum Wire"},
        {R"("a")", "invalid type: string \"a\", expected struct LegacyText",
         "invalid type: string \"a\", expected struct SourcedText"},
        {R"({"source":{}})", "unknown field `source`, expected `text`", "missing field `mode`"},
        {R"({"source":{"mode":"input","mode":"input"}})", "unknown field `source`, expected `text`",
         "duplicate field `mode`"},
        {R"({"source":{"mode":"fixed"}})", "unknown field `source`, expected `text`", "missing field `text`"},
        {R"({"source":{"mode":"input","text":"t"}})", "unknown field `source`, expected `text`",
         "unknown field `text`, there are no fields"},
        {R"({"source":{"mode":"fixed","text":"t","extra":1}})", "unknown field `source`, expected `text`",
         "unknown field `extra`, expected `text`"},
        {R"({"source":"input"})", "unknown field `source`, expected `text`",
         "invalid type: string \"input\", expected internally tagged enum Wire"},
    };
    for (const auto& row : rows) {
        TextReader reader(row.text);
        auto buffered = buffer_any_json_value(reader);
        // A fatal check, as the value is dereferenced right below; a failure here ends the test
        // and leaves the remaining rows unread.
        ASSERT_TRUE(buffered.has_value()) << row.text;
        // Taken before either reader runs, to have something to compare with afterwards.
        const BufferedValue before = *buffered;
        // Both readers get the same value with no fresh buffering in between, so anything the
        // first one consumed would spoil the second.
        auto legacy = read_legacy_text(*buffered);
        auto sourced = read_sourced_text(*buffered);
        // An unexpected success shows up as "ok" against the expected message, so the error is
        // never asked for on a result that has none.
        EXPECT_EQ(legacy ? "ok" : legacy.error().display(), row.legacy) << row.text;
        EXPECT_EQ(sourced ? "ok" : sourced.error().display(), row.sourced) << row.text;
        // This is what makes trying one form after the other possible: a failed try must leave the
        // value as it was.
        EXPECT_EQ(*buffered, before) << "a try changed the value: " << row.text;
    }
}

}  // namespace
}  // namespace ostrel::core::json
