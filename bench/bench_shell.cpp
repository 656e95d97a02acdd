// The loopback shell beside a bare Beast server on the same machine, in the same run:
// - command round trips: a page's call answered by the program's handler on the main thread (frame
//   parsed, window label attached, posted to the main thread, reply posted back), against a bare
//   Beast WebSocket server that writes every frame back as it came;
// - serving the page assets: every embedded file fetched once per iteration, each over a new
//   connection with the token cookie (checks, Brotli decoding, headers), against a bare Beast HTTP
//   server answering the same bytes from memory;
// - decoding every embedded file, against the Brotli library alone on the same streams.
// Each shell entry carries `bare_ratio`: the bare server's time over the shell's (1 would mean the
// shell costs nothing beyond the socket and the protocol).
#include <benchmark/benchmark.h>

#include <brotli/decode.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <map>
#include <thread>

#include "config/app_context.hpp"
#include "shell/testing/web_client.hpp"
#include "shell/web_shell.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace ostrel::desktop;

namespace {

constexpr std::string_view kCall = R"({"id":1,"cmd":"echo","args":{"label":"bar","x":120,"y":48}})";

std::map<std::string, double>& seconds_per_iteration() {
    static std::map<std::string, double> figures;
    return figures;
}

// A server thread accepting connections on 127.0.0.1 until the process ends.
template <class Serve>
std::uint16_t start_bare_server(Serve serve) {
    static asio::io_context io;
    auto acceptor =
        std::make_shared<tcp::acceptor>(io, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    const auto port = acceptor->local_endpoint().port();
    std::thread([acceptor, serve] {
        while (true) {
            tcp::socket socket(acceptor->get_executor());
            acceptor->accept(socket);
            socket.set_option(tcp::no_delay(true));
            std::thread(serve, std::move(socket)).detach();
        }
    }).detach();
    return port;
}

void bare_echo(tcp::socket socket) {
    beast::error_code ec;
    websocket::stream<tcp::socket> ws(std::move(socket));
    ws.accept(ec);
    while (!ec) {
        beast::flat_buffer buffer;
        ws.read(buffer, ec);
        if (ec) break;
        ws.text(ws.got_text());
        ws.write(buffer.data(), ec);
    }
}

struct RunningShell {
    config::AppContext context = *config::create_context();
    std::unique_ptr<shell::WebShell> web;
    std::thread loop;

    RunningShell() {
        web = std::move(*shell::WebShell::create(context));
        web->set_command_handler([](shell::CommandCall& call) {
            if (call.name != "echo") return false;
            call.reply.resolve_json(std::get<shell::JsonArguments>(call.arguments).text);
            return true;
        });
        loop = std::thread([this] { web->run(); });
    }
    ~RunningShell() {
        web->exit(0);
        loop.join();
    }
};

RunningShell& running_shell() {
    static RunningShell shell;
    return shell;
}

void record(benchmark::State& state, const std::string& name, double seconds, const char* reference) {
    seconds_per_iteration()[name] = seconds / static_cast<double>(state.iterations());
    if (reference) {
        auto it = seconds_per_iteration().find(reference);
        if (it != seconds_per_iteration().end())
            state.counters["bare_ratio"] = it->second / seconds_per_iteration()[name];
    }
}

void BM_BareBeastEchoRoundTrip(benchmark::State& state) {
    static const auto port = start_bare_server(bare_echo);
    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect({asio::ip::make_address_v4("127.0.0.1"), port});
    ws.next_layer().set_option(tcp::no_delay(true));
    ws.handshake("127.0.0.1", "/");
    ws.text(true);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ws.write(asio::buffer(kCall));
        beast::flat_buffer buffer;
        ws.read(buffer);
        benchmark::DoNotOptimize(buffer.size());
    }
    record(state, "echo", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
           nullptr);
    state.SetItemsProcessed(state.iterations());
}

void BM_WebShellCommandRoundTrip(benchmark::State& state) {
    auto& running = running_shell();
    shell::PageChannel page(running.web->port(), "bar", running.web->token());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto reply = page.call("echo", R"({"label":"bar","x":120,"y":48})");
        benchmark::DoNotOptimize(reply.json.size());
    }
    record(state, "shell-echo",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), "echo");
    state.SetItemsProcessed(state.iterations());
}

// The bare HTTP server's files: the same keys and bytes, already decompressed.
std::map<std::string, std::string>& plain_files() {
    static std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> out;
        config::EmbeddedAssets assets;
        for (const auto& entry : assets.entries()) out[std::string(entry.key)] = *assets.get(entry.key);
        return out;
    }();
    return files;
}

void bare_http(tcp::socket socket) {
    beast::error_code ec;
    beast::flat_buffer buffer;
    while (!ec) {
        http::request<http::empty_body> request;
        http::read(socket, buffer, request, ec);
        if (ec) break;
        http::response<http::string_body> response(http::status::ok, request.version());
        auto it = plain_files().find(std::string(request.target()));
        if (it == plain_files().end())
            response.result(http::status::not_found);
        else
            response.body() = it->second;
        response.keep_alive(request.keep_alive());
        response.prepare_payload();
        http::write(socket, response, ec);
        if (!request.keep_alive()) break;
    }
}

void fetch_all(benchmark::State& state, std::uint16_t port,
               const std::vector<std::pair<std::string, std::string>>& headers) {
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const auto& [key, body] : plain_files()) {
            auto answer = shell::http_request(port, key, headers);
            if (answer.status != 200 || answer.body.size() != body.size())
                state.SkipWithError("a file was not served");
            bytes += answer.body.size();
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["files"] = static_cast<double>(plain_files().size());
}

void BM_BareBeastServeAssets(benchmark::State& state) {
    static const auto port = start_bare_server(bare_http);
    const auto start = std::chrono::steady_clock::now();
    fetch_all(state, port, {{"Host", "127.0.0.1:" + std::to_string(port)}});
    record(state, "assets", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
           nullptr);
}

void BM_WebShellServeAssets(benchmark::State& state) {
    auto& running = running_shell();
    const std::string host = "127.0.0.1:" + std::to_string(running.web->port());
    const auto start = std::chrono::steady_clock::now();
    fetch_all(
        state, running.web->port(),
        {{"Host", host}, {"Origin", "http://" + host}, {"Cookie", "ostrel_token=" + running.web->token()}});
    record(state, "shell-assets",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), "assets");
}

void BM_DecodeEveryAsset(benchmark::State& state) {
    config::EmbeddedAssets assets;
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const auto& entry : assets.entries()) {
            auto file = assets.get(entry.key);
            bytes += file->size();
            benchmark::DoNotOptimize(file->data());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Reference: the Brotli library alone decoding the same streams into one buffer kept across files.
void BM_DecodeEveryAsset_BrotliAlone(benchmark::State& state) {
    config::EmbeddedAssets assets;
    std::string out;
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const auto& entry : assets.entries()) {
            out.resize(entry.size);
            std::size_t size = out.size();
            BrotliDecoderDecompress(entry.bytes.size(), entry.bytes.data(), &size,
                                    reinterpret_cast<std::uint8_t*>(out.data()));
            bytes += size;
            benchmark::DoNotOptimize(out.data());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_BareBeastEchoRoundTrip)->UseRealTime();
BENCHMARK(BM_WebShellCommandRoundTrip)->UseRealTime();
BENCHMARK(BM_BareBeastServeAssets)->UseRealTime();
BENCHMARK(BM_WebShellServeAssets)->UseRealTime();
BENCHMARK(BM_DecodeEveryAsset);
BENCHMARK(BM_DecodeEveryAsset_BrotliAlone);

BENCHMARK_MAIN();
