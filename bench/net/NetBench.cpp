#include <benchmark/benchmark.h>
#include <mbedtls/x509_crt.h>

#include <memory>
#include <string>

#include "hostkit/net/Http.h"
#include "native/net/RequestWriter.h"
#include "native/net/ResponseParser.h"
#include "support/net/TestHttpsServer.h"

namespace {

std::string chunkedResponse(std::size_t bodySize, std::size_t chunk) {
    std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    char size[32];
    for (std::size_t done = 0; done < bodySize; done += chunk) {
        std::size_t n = std::min(chunk, bodySize - done);
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        out += size;
        out.append(n, 'x');
        out += "\r\n";
    }
    return out + "0\r\n\r\n";
}

// A 1 MiB body arriving in 16 KiB reads, framed by length or by chunks.
void BM_ParseResponse(benchmark::State& state) {
    const std::size_t body = 1 << 20;
    std::string raw = state.range(0) ? chunkedResponse(body, 4096)
                                     : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body) +
                                           "\r\n\r\n" + std::string(body, 'x');
    for (auto _ : state) {
        native::net::ResponseParser p(8 << 20);
        for (std::size_t i = 0; i < raw.size(); i += 16384)
            p.feed(raw.data() + i, std::min<std::size_t>(16384, raw.size() - i));
        benchmark::DoNotOptimize(p.body().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(BM_ParseResponse)->Arg(0)->Arg(1)->ArgName("chunked");

void BM_EncodeQueryValue(benchmark::State& state) {
    const std::string value = "2026-11-01 09:05:07";
    for (auto _ : state) benchmark::DoNotOptimize(native::net::RequestWriter::encode(value));
}
BENCHMARK(BM_EncodeQueryValue);

// What every request pays to load the system's trusted roots.
void BM_LoadSystemRoots(benchmark::State& state) {
    for (auto _ : state) {
        mbedtls_x509_crt roots;
        mbedtls_x509_crt_init(&roots);
        int rc = mbedtls_x509_crt_parse_file(&roots, hostkit::net::HttpSettings::systemRoots);
        mbedtls_x509_crt_free(&roots);
        if (rc < 0) {
            state.SkipWithError("no system roots");
            break;
        }
    }
}
BENCHMARK(BM_LoadSystemRoots)->Unit(benchmark::kMillisecond);

// A whole GET over TLS to 127.0.0.1: connect, handshake, request, response.
// (About 8 ms here; before the client socket had TCP_NODELAY it was about 50,
// each small TLS record waiting for the delayed ACK of the one before.)
void BM_LocalHttpsGet(benchmark::State& state) {
    std::unique_ptr<orbtest::TestHttpsServer> server;
    try {
        server = std::make_unique<orbtest::TestHttpsServer>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    server->route("/velora/token", orbtest::Route(200, "tok-42"));
    for (auto _ : state) {
        hostkit::net::Http http(server->url("/velora/token"));
        http.settings.caFile = server->caFile();
        bool ok = false;
        http.onData = [&](std::string) { ok = true; };
        http.request(false);
        if (!ok) {
            state.SkipWithError("request failed");
            break;
        }
    }
}
BENCHMARK(BM_LocalHttpsGet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
