// The phone server on 127.0.0.1 over HTTPS: the product list of sheets of
// several sizes, one count from request to the answer (stored in
// keszlet.dat by then), and ten phones counting their own products at once
// for a few seconds: every entry answered "stored" and found in the file.

#include "access/users.h"
#include "core/productfile.h"
#include "phone/identity.h"
#include "phone/server.h"
#include "phoneclient.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

using namespace pultavo;

namespace {

// The order of the members matters: the server comes last, so it is destroyed first, while the
// folder, the clock and the identity it was started with still exist.
struct Venue {
    test::TestEnv env;
    test::ScriptedDialogs dialogs;
    phone::Identity identity;
    std::unique_ptr<phone::PhoneServer> server;

    explicit Venue(int products)
    {
        // The name and number have to match what the phones send at login, "Admin" and "979".
        FelhasznaloRekord admin;
        admin.Nev = QStringLiteral("Admin");
        admin.Jelszo = 979;
        access::writeMaster(env.root(), admin);
        QList<KeszletRekord> recs;
        for (int i = 0; i < products; ++i) {
            KeszletRekord r;
            r.Megnevezes = QStringLiteral("Termék %1").arg(i + 1);
            r.Egyseg = QStringLiteral("db");
            // The counts sent later run from 1 to 900, so none is above the 1000 in stock.
            r.NyitoKeszlet = *Currency::fromUnits(1000);
            r.Osszesen = *Currency::fromUnits(1000);
            r.Maradvany = *Currency::fromUnits(1000);
            r.Egysegar = *Currency::fromUnits(100);
            recs.append(r);
        }
        replaceProducts(env.root(), recs);
        identity = *phone::loadOrMakeIdentity(env.root());
        server = std::make_unique<phone::PhoneServer>(env.root(), env.clock());
        // Port 0 lets the system pick a free one, so runs don't collide on a fixed number. base()
        // asks the server for the port and is therefore of use only after this call.
        server->start(0, identity, {QHostAddress(QHostAddress::LocalHost)});
    }
    QUrl base() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(server->port())); }
    // The client is handed the venue's own certificate, as no public authority vouches for it.
    std::unique_ptr<test::PhoneClient> phone() const
    {
        return std::make_unique<test::PhoneClient>(base(), QSslCertificate(identity.certificatePem));
    }
};

// Sends the product back as the phone last saw it, beside the new count. Callers must replace
// their copy with the one in each stored answer, or the next entry would describe an outdated
// state.
QJsonObject entry(const QJsonObject& seen, int value)
{
    return QJsonObject{{"rec", seen.value("rec")}, {"mode", "count"}, {"text", QString::number(value)}, {"seen", seen}};
}

void BM_ProductList(benchmark::State& state)
{
    Venue venue(int(state.range(0)));
    auto phone = venue.phone();
    phone->login("Admin", "979");
    for (auto _ : state) {
        const test::Reply r = phone->get("/api/products");
        if (r.status != 200) state.SkipWithError("the list was not served");
        benchmark::DoNotOptimize(r.body.size());
    }
}
// Measured by the clock on the wall, since time spent waiting for an answer hardly shows as
// processor time.
BENCHMARK(BM_ProductList)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EntryRoundTrip(benchmark::State& state)
{
    Venue venue(int(state.range(0)));
    auto phone = venue.phone();
    const QByteArray csrf = phone->login("Admin", "979");
    QJsonObject seen = phone->get("/api/products").json().value("products").toArray().first().toObject();
    int value = 1;
    for (auto _ : state) {
        // value++ % 900 + 1 stays within 1 to 900 and never repeats the count before it: the first
        // entry sends 2, the 900th sends 1, the next 2 again. Each entry is thus a real change to
        // the product.
        const QJsonObject answer = phone->post("/api/entry", entry(seen, value++ % 900 + 1), csrf).json();
        if (answer.value("outcome").toString() != QStringLiteral("stored")) {
            state.SkipWithError(qPrintable(answer.value("message").toString()));
            break;
        }
        seen = answer.value("product").toObject();
    }
}
BENCHMARK(BM_EntryRoundTrip)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One phone of the load: counts its own products in turn, each entry sent
// when the answer to the last one came.
struct LoadPhone {
    std::unique_ptr<test::PhoneClient> login; // for the cookie and token only
    // Not owned: BM_TenPhones keeps the managers in a list of their own.
    QNetworkAccessManager* manager = nullptr;
    QByteArray csrf;
    QList<QJsonObject> products; // as last answered
    QHash<int, int> last;        // record → last value stored
    int next = 0, sent = 0, stored = 0;
};

void BM_TenPhones(benchmark::State& state)
{
    constexpr int Phones = 10, PerPhone = 20;
    const int seconds = int(state.range(0));
    for (auto _ : state) {
        Venue venue(Phones * PerPhone);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Replaces the list of authorities, so these connections accept the venue's certificate
        // and not the system's usual ones.
        tls.setCaCertificates({QSslCertificate(venue.identity.certificatePem)});
        // Held by pointer, so a phone keeps its address as the list grows; the answer handlers
        // refer to it.
        std::vector<std::unique_ptr<LoadPhone>> phones;
        std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
        const QJsonArray all = [&] {
            auto p = venue.phone();
            p->login("Admin", "979");
            return p->get("/api/products").json().value("products").toArray();
        }();
        QEventLoop loop;
        bool running = true;
        int open = Phones;
        // A std::function, since the handler of each answer calls it again by reference; it has to
        // live until the loop has ended.
        std::function<void(LoadPhone&)> sendNext;
        for (int i = 0; i < Phones; ++i) {
            auto phone = std::make_unique<LoadPhone>();
            managers.push_back(std::make_unique<QNetworkAccessManager>());
            phone->manager = managers.back().get();
            // Each phone logs in on its own manager (its own cookie).
            QNetworkRequest login(venue.base().resolved(QUrl("/api/login")));
            login.setSslConfiguration(tls);
            login.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            QNetworkReply* r = phone->manager->post(login, R"({"name":"Admin","password":"979"})");
            // The logins run one after another, each in a loop of its own, before the load starts.
            QEventLoop wait;
            QObject::connect(r, &QNetworkReply::finished, &wait, &QEventLoop::quit);
            wait.exec();
            phone->csrf = QJsonDocument::fromJson(r->readAll()).object().value("csrf").toString().toLatin1();
            r->deleteLater();
            // Phone 3 takes the entries 60 to 79. No product belongs to two phones, so the last
            // value a phone stored must be the one in the file.
            for (int k = 0; k < PerPhone; ++k) phone->products.append(all[i * PerPhone + k].toObject());
            phones.push_back(std::move(phone));
        }
        sendNext = [&](LoadPhone& p) {
            // Reached only once the phone's last answer is in, so when open falls to 0 no request
            // is under way and the loop may end.
            if (!running) {
                if (--open == 0) loop.quit();
                return;
            }
            // next and sent advance together, so a product gets another value each time round: the
            // first product is sent 1, then 21, then 41.
            const int at = p.next++ % PerPhone;
            const int value = p.sent % 900 + 1;
            QNetworkRequest request(venue.base().resolved(QUrl("/api/entry")));
            request.setSslConfiguration(tls);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            request.setRawHeader("X-Pultavo-Token", p.csrf);
            // Counted before the answer, so an entry that fails or is refused shows up as the
            // difference from stored.
            ++p.sent;
            QNetworkReply* reply = p.manager->post(
                request, QJsonDocument(entry(p.products[at], value)).toJson(QJsonDocument::Compact));
            // at and value are copied because they belong to a call that has returned by the time
            // the answer comes. After a refusal the old copy of the product stays and the phone
            // goes on.
            QObject::connect(reply, &QNetworkReply::finished, reply, [&p, reply, at, value, &sendNext] {
                const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
                if (answer.value("outcome").toString() == QStringLiteral("stored")) {
                    ++p.stored;
                    p.last[p.products[at].value("rec").toInt()] = value;
                    p.products[at] = answer.value("product").toObject();
                }
                reply->deleteLater();
                sendNext(p);
            });
        };
        for (auto& p : phones) sendNext(*p);
        // Only lowers the flag; quitting here would cut off entries still waiting for their
        // answers.
        QTimer::singleShot(seconds * 1000, &loop, [&] { running = false; });
        loop.exec();
        int sent = 0, stored = 0, wrong = 0;
        const QList<KeszletRekord> file = readProducts(venue.env.root());
        for (const auto& p : phones) {
            sent += p->sent;
            stored += p->stored;
            // Records count from 1 and the list from 0: record 61 is at index 60. Just the last
            // value per product can be checked, as later counts overwrite earlier ones.
            for (auto it = p->last.cbegin(); it != p->last.cend(); ++it)
                if (file.at(it.key() - 1).Maradvany != *Currency::fromUnits(it.value())) ++wrong;
        }
        state.counters["entries"] = sent;
        state.counters["lost"] = sent - stored;
        state.counters["wrong_in_file"] = wrong;
        // Divided by the seconds asked for, since the measured time also holds the setup, the
        // logins and the check.
        state.counters["entries_per_s"] = double(stored) / seconds;
        if (sent != stored || wrong) state.SkipWithError("an entry was lost");
    }
}
// One iteration already lasts the full 10 or 60 seconds.
BENCHMARK(BM_TenPhones)->Arg(10)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The sockets and event loops need a QCoreApplication, so BENCHMARK_MAIN would not do.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
