#include "bridge/reply.hpp"

#include "bridge/stored_json.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-storage/codec/command_values.hpp"

namespace ostrel::bridge {
namespace {

using core::json::JsonWriter;

void write_job(const BrowserJob& job, JsonWriter& w) {
    w.begin_object();
    w.key("id").string(job.id);
    w.key("command");
    storage::write_browser_command_compact(job.command, w);
    w.key("window_id").integer(job.window_id);
    w.key("expires_at").integer(job.expires_at);
    w.end_object();
}

struct MemberWriter {
    JsonWriter& w;

    void operator()(const reply::Connected&) const {}
    void operator()(const reply::Done&) const {}
    void operator()(const reply::BrowserCommand& r) const {
        w.key("job");
        if (r.job)
            write_job(*r.job, w);
        else
            w.null();
    }
    void operator()(const reply::CommandActive& r) const { w.key("active").boolean(r.active); }
    void operator()(const reply::StashSaved& r) const {
        w.key("id").string(r.id);
        w.key("tab_count").integer(r.tab_count);
    }
    void operator()(const reply::LastStash& r) const {
        w.key("stash");
        if (!r.stash) {
            w.null();
            return;
        }
        w.begin_object();
        w.key("id").string(r.stash->id);
        w.key("tabs").begin_array();
        for (const auto& tab : r.stash->tabs) write_saved_tab_json(tab, w);
        w.end_array();
        w.end_object();
    }
    void operator()(const reply::Pong& r) const { w.key("version").string(r.version); }
    void operator()(const reply::Saved& r) const {
        w.key("id").string(r.id);
        w.key("tab_count").integer(r.tab_count);
    }
    void operator()(const reply::TabSets& r) const {
        w.key("sets").begin_array();
        for (const auto& set : r.sets) {
            w.begin_object();
            w.key("id").string(set.id);
            w.key("display_name").string(set.display_name);
            w.key("tab_count").integer(set.tab_count);
            w.key("updated_at").integer(set.updated_at);
            w.end_object();
        }
        w.end_array();
    }
    void operator()(const reply::Deleted& r) const { w.key("removed").boolean(r.removed); }
    void operator()(const reply::Error& r) const { w.key("message").string(r.message); }
};

}  // namespace

void encode_reply(const BridgeReply& reply, std::string& out) {
    JsonWriter w(out);
    w.begin_object();
    w.key("kind").string(core::name_of(reply));
    std::visit(MemberWriter{w}, reply);
    w.end_object();
}

std::string encode_reply(const BridgeReply& reply) {
    std::string out;
    out.reserve(core::json::kInitialOutputCapacity);
    encode_reply(reply, out);
    return out;
}

}  // namespace ostrel::bridge
