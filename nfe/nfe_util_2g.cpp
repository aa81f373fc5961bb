#include "nfe/nfe_util_2g.h"

#include "framework/core/errors.h"

#include <atomic>

namespace tarvo::nfe {

namespace {

FabricaNFeUtil &fabricaInstalada()
{
    static FabricaNFeUtil fabrica;
    return fabrica;
}

} // namespace

void instalaFabricaNFeUtil(FabricaNFeUtil fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

bool NFeUtilInstalado()
{
    return bool(fabricaInstalada());
}

std::unique_ptr<NFe_Util_2G_Interface> CoUtil()
{
    std::unique_ptr<NFe_Util_2G_Interface> util;
    if (fabricaInstalada())
        util = fabricaInstalada()();
    if (!util)
        throw Error(QStringLiteral("O componente de serviços da NF-e não está instalado."));
    return util;
}

namespace {

[[noreturn]] void naoOferecida(const char *operacao)
{
    throw Error(QStringLiteral("O componente da NF-e não oferece a operação %1.")
                    .arg(QLatin1String(operacao)));
}

} // namespace

int NFe_Util_2G_Interface::InutilizaNumeracao(const QString &, int, const QString &,
                                              const QString &, const QString &, const QString &,
                                              const QString &, const QString &, const QString &,
                                              const QString &, const QString &, const QString &,
                                              const QString &, const QString &, const QString &,
                                              QString &, QString &, QString &, QString &)
{
    naoOferecida("InutilizaNumeracao");
}

int NFe_Util_2G_Interface::GeraDANFE(const QString &, const QString &, const QString &,
                                     const QString &, const QString &, const QString &,
                                     const QString &, const QString &, QString &)
{
    naoOferecida("GeraDANFE");
}

QString NFe_Util_2G_Interface::SelecionaCertificado()
{
    naoOferecida("SelecionaCertificado");
}

int NFe_Util_2G_Interface::ConsultaDistribuicaoNSU(const QString &, int, const QString &,
                                                   const QString &, const QString &,
                                                   const QString &, const QString &, int &,
                                                   QString &, QString &, QString &)
{
    naoOferecida("ConsultaDistribuicaoNSU");
}

int NFe_Util_2G_Interface::BaixaNFeChave(const QString &, int, const QString &, const QString &,
                                         const QString &, const QString &, QString &, QString &,
                                         QString &)
{
    naoOferecida("BaixaNFeChave");
}

int NFe_Util_2G_Interface::EnviaManifestacao(const QString &, int, const QString &,
                                             const QString &, const QString &, const QString &,
                                             const QString &, int, const QString &, QString &)
{
    naoOferecida("EnviaManifestacao");
}

QString RetornaMensagemFalhaWS(int codigo)
{
    if (codigo >= 5001 && codigo <= 5017)
        return QStringLiteral("Falha na tentativa de consumir o WS (problema de conexão/rede)");
    if (codigo >= 5101 && codigo <= 5105)
        return QStringLiteral(
            "Falha no tratamento do XML de resposta do WS (problema na resposta do WS)");
    if (codigo >= 5201 && codigo <= 5206)
        return QStringLiteral("Falha na recuperação da URL do WS desejado (problema no arquivo "
                              "de configuração da URL)");
    if (codigo == 5401)
        return QStringLiteral("Falha no tratamento dos pârametros da chamada da DLL");
    if (codigo >= 108 && codigo <= 999)
        return QStringLiteral("Falha por Rejeição de tentativa de consumir o WS");
    return QStringLiteral("Falha não especificada, tente novamente");
}

namespace {

// The calls run on a worker thread of their own: the scope is the process's.
std::atomic<int> prazoCurto{0};

} // namespace

PrazoCurtoServicoNFe::PrazoCurtoServicoNFe(int segundos) : anterior_(prazoCurto.load())
{
    if (segundos > 0 && (anterior_ == 0 || segundos < anterior_))
        prazoCurto.store(segundos);
}

PrazoCurtoServicoNFe::~PrazoCurtoServicoNFe()
{
    prazoCurto.store(anterior_);
}

int PrazoServicoNFeSegundos(int configurado)
{
    const int curto = prazoCurto.load();
    return curto > 0 && (configurado <= 0 || curto < configurado) ? curto : configurado;
}

} // namespace tarvo::nfe
