#include "nfe/nfe_services_setup.h"

#include "framework/db/database.h"
#include "nfe/danfe_nfe_proc.h"
#include "nfe/nfe_certificate.h"
#include "nfe/nfe_status_service.h"
#include "nfe/mdfe_util_component.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tdm_nfe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <openssl/crypto.h>

#include <exception>
#include <memory>

namespace tarvo::nfe {

namespace {

// The call runs on a thread of its own; the window's thread waits in an event loop that
// repaints but takes no user input, so nothing else starts meanwhile.
void executaForaDaJanela(const std::function<void()> &trabalho)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        trabalho();
        return;
    }
    std::exception_ptr falha;
    std::unique_ptr<QThread> linha(QThread::create([&trabalho, &falha] {
        try {
            trabalho();
        } catch (...) {
            falha = std::current_exception();
        }
        // Freed here rather than as the thread ends after wait(): at program exit that would
        // race with OpenSSL's own clean-up.
        OPENSSL_thread_stop();
    }));
    QEventLoop espera;
    QObject::connect(linha.get(), &QThread::finished, &espera, &QEventLoop::quit);
    linha->start();
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    linha->wait();
    if (falha)
        std::rethrow_exception(falha);
}

} // namespace

namespace {

// The addresses, time-out and certificate passwords of the fiscal services, read when a
// component is made.
ConfiguracaoNFeUtil configuracaoServicos(TdmNFe &dm)
{
    ConfiguracaoNFeUtil configuracao = LeConfiguracaoNFeUtil();
    const int tempo =
        dm.adoconn().scalar(QStringLiteral("SELECT TIMEOUT_SERVICO FROM NFE_STATUS")).toInt();
    if (tempo > 0)
        configuracao.timeoutSegundos = tempo;
    const QHash<QString, QString> senhas = SenhasCertificados(dm.adoconn());
    configuracao.senhaCertificado = [senhas](const QString &certificado) {
        return senhas.value(certificado.trimmed());
    };
    configuracao.mostraDanfe = [](const report::Document &danfe, const QString &titulo) {
        if (const VisualizadorDanfe v = visualizadorDanfe())
            v(danfe, titulo);
    };
    return configuracao;
}

} // namespace

void InstalaServicosNFe(TdmNFe &dm)
{
    instalaFabricaNFeUtil([&dm]() -> std::unique_ptr<NFe_Util_2G_Interface> {
        return std::make_unique<NFe_Util_2G>(configuracaoServicos(dm));
    });
    // The MDF-e component runs on the same stack, with the MDF-e schema set.
    instalaFabricaMDFeUtil([&dm]() -> std::unique_ptr<MDFe_Util_Interface> {
        ConfiguracaoNFeUtil configuracao = configuracaoServicos(dm);
        configuracao.pastaEsquemas = PastaEsquemasMDFe();
        return std::make_unique<MDFe_Util>(std::move(configuracao));
    });
    instalaExecutorServicoNFe(&executaForaDaJanela);
}

void RemoveServicosNFe()
{
    instalaFabricaNFeUtil({});
    instalaFabricaMDFeUtil({});
    instalaExecutorServicoNFe({});
}

} // namespace tarvo::nfe
