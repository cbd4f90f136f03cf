// What pressing OK in the unlock prompt costs: reading "Pwrd" and hashing the typed text
// with it, against libxcrypt's own crypt_rn of the same text and setting. The prompt and
// the show behind it stand still for that long.
#include <crypt.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "kernel/paths.h"
#include "password/password_storage.h"
#include "registry.h"
#include "shell/settings.h"

namespace {

void BenchCheck() {
    using glim::bench::median_ms;
    char prefix[] = "/tmp/glimbench-password-XXXXXX";
    if (!mkdtemp(prefix)) std::abort();
    glim::kernel::set_prefix(prefix);
    if (!WriteStoredPassword("Open Sesame")) std::abort();
    char stored[128] = "";
    ReadStoredPassword(stored, sizeof stored);

    double ours = median_ms(15, [] {
        if (!MatchesStoredPassword("open sesame")) std::abort();
    });
    auto data = std::make_unique<crypt_data>();
    double peer = median_ms(15, [&] {
        if (!crypt_rn("OPEN SESAME", stored, data.get(), sizeof *data)) std::abort();
    });
    glim::bench::report("unlock check, yescrypt default cost", ours, "crypt_rn alone", peer,
                        "ratio <= 1.10, under 100 ms");

    std::error_code ignored;
    std::filesystem::remove(std::string(prefix) + "/dosdevices/z:", ignored);  // not into the root
    std::filesystem::remove_all(prefix, ignored);
}

glim::bench::Registrar check("password.unlock_check", BenchCheck);

}  // namespace
