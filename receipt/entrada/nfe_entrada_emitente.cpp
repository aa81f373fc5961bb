// The issuer of an incoming NF-e linked to a supplier or a customer of the current company.

#include "receipt/entrada/nfe_entrada.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"

namespace tarvo::receipt {

namespace {

const char *const kFornecedoresPorCnpj =
    "SELECT COD_FORN AS CODIGO, FANTASIA AS NOME_FANTASIA, RAZAO_SOCIAL, ATIVO, UF, CNPJ,"
    " 'F' AS FLAG FROM TFORNECEDOR WHERE COD_EMP = ? AND CNPJ = ?";
const char *const kClientesPorCnpj =
    "SELECT COD_CLI AS CODIGO, NOME_FANTASIA, RAZAO_SOCIAL, ATIVO, UF, CNPJ,"
    " 'C' AS FLAG FROM TCLIENTES WHERE COD_EMP = ? AND CNPJ = ?";

QList<FornCliXML> linhasFornCli(QSqlQuery &q)
{
    const db::RowSet r = db::RowSet::fromQuery(q);
    QList<FornCliXML> linhas;
    for (qsizetype i = 0; i < r.size(); ++i) {
        auto t = [&](const char *c) {
            const QVariant v = r.value(i, QString::fromLatin1(c));
            return v.isNull() ? QString() : v.toString().trimmed();
        };
        FornCliXML f;
        f.CODIGO = r.value(i, QStringLiteral("CODIGO")).toInt();
        f.NOME_FANTASIA = t("NOME_FANTASIA");
        f.RAZAO_SOCIAL = t("RAZAO_SOCIAL");
        f.ATIVO = t("ATIVO");
        f.UF = t("UF");
        f.CNPJ = t("CNPJ");
        f.FLAG = t("FLAG");
        linhas << f;
    }
    return linhas;
}

// The party kind a CFOP asks for, by its EST and ESTORNO.
bool cfopPedeFornecedor(const CFOPEntrada &c)
{
    if (c.EST == QLatin1String("E"))
        return c.ESTORNO == QLatin1String("N");
    return c.ESTORNO != QLatin1String("N");
}

bool cabecalhoEmEdicao(const std::optional<CabecalhoXMLEntrada> &c)
{
    return c.has_value();
}

} // namespace

void NFeEntrada::PesquisaFornCliPorCNPJ(const QString &cnpj)
{
    adodtsFornCli.clear();
    const QString valor = cnpj.trimmed();
    if (!valor.isEmpty()) {
        if (adodtsFornCliTag == 0 || adodtsFornCliTag == 1) {
            QSqlQuery q = db_.exec(QString::fromLatin1(kFornecedoresPorCnpj), {empresa_, valor});
            adodtsFornCli << linhasFornCli(q);
        }
        if (adodtsFornCliTag == 0 || adodtsFornCliTag == 2) {
            QSqlQuery q = db_.exec(QString::fromLatin1(kClientesPorCnpj), {empresa_, valor});
            adodtsFornCli << linhasFornCli(q);
        }
    }
    // The code and name boxes show the first candidate.
    DefineCodigoParceiro(adodtsFornCli.isEmpty() ? QString()
                                                 : QString::number(adodtsFornCli.first().CODIGO));
    nomeParceiro = adodtsFornCli.isEmpty() ? QString() : adodtsFornCli.first().RAZAO_SOCIAL;
    nomeParceiroEmVermelho = false;
}

void NFeEntrada::VinculaEmitentePorCNPJ(const QString &cnpj)
{
    PesquisaFornCliPorCNPJ(cnpj);
    if (!adodtsFornCli.isEmpty() && adodtsFornCli.first().ATIVO == QLatin1String("N")) {
        const FornCliXML &f = adodtsFornCli.first();
        MensagemSistema((f.FLAG == QLatin1String("F") ? QStringLiteral("Fornecedor ")
                                                      : QStringLiteral("Cliente ")) +
                            QString::number(f.CODIGO) + QStringLiteral(" - ") + f.NOME_FANTASIA +
                            QStringLiteral(" está inativo! Impossível realizar o vínculo "
                                           "automático no lançamento!"),
                        QStringLiteral("I"));
        PesquisaFornCliPorCNPJ(QString());
        return;
    }
    if (adodtsFornCli.isEmpty()) {
        nomeParceiro = QStringLiteral("FORNECEDOR/CLIENTE NÃO CADASTRADO");
        nomeParceiroEmVermelho = true;
        return;
    }
    if (adodtsFornCli.size() == 1) {
        const FornCliXML f = adodtsFornCli.first();
        VinculaFornCli(QString::number(f.CODIGO));
        UFEmitente = f.UF;
        return;
    }
    MensagemSistema(db::currentNickname() +
                        QStringLiteral(", ATENÇÃO! O CNPJ vinculado ao XML foi encontrado em mais "
                                       "de um registro na base!\nA vinculação automática será "
                                       "feita após a escolha do CFOP da operação."),
                    QStringLiteral("I"));
    PesquisaFornCliPorCNPJ(QString());
}

void NFeEntrada::VinculaFornCli(const QString &codigo)
{
    if (!cdsdtsXMLEntrada)
        return;
    const QString flag = cdsdtsXMLEntrada->FLAG_CLI_FORN;
    const QString candidato = adodtsFornCli.isEmpty() ? QString() : adodtsFornCli.first().FLAG;
    bool fornecedor;
    if (flag == QLatin1String("F") || flag == QLatin1String("C"))
        fornecedor = flag == QLatin1String("F");
    else if (candidato == QLatin1String("F") || candidato == QLatin1String("C"))
        fornecedor = candidato == QLatin1String("F");
    else if (const CFOPEntrada *c = cfopEscolhido())
        fornecedor = cfopPedeFornecedor(*c);
    else
        fornecedor = true; // no CFOP: neither an entry nor a "N" reversal
    if (fornecedor)
        VinculaFornecedor(codigo);
    else
        VinculaCliente(codigo);
}

void NFeEntrada::abreFornCliComUm(const QString &flag, int codigo)
{
    const bool forn = flag == QLatin1String("F");
    QSqlQuery q = db_.exec(
        forn ? QStringLiteral("SELECT COD_FORN AS CODIGO, FANTASIA AS NOME_FANTASIA, RAZAO_SOCIAL,"
                              " ATIVO, UF, CNPJ, 'F' AS FLAG FROM TFORNECEDOR WHERE COD_EMP = ?"
                              " AND COD_FORN = ?")
             : QStringLiteral("SELECT COD_CLI AS CODIGO, NOME_FANTASIA, RAZAO_SOCIAL, ATIVO, UF,"
                              " CNPJ, 'C' AS FLAG FROM TCLIENTES WHERE COD_EMP = ? AND"
                              " COD_CLI = ?"),
        {empresa_, codigo});
    adodtsFornCli = linhasFornCli(q);
    if (!adodtsFornCli.isEmpty())
        UFEmitente = adodtsFornCli.first().UF;
}

void NFeEntrada::VinculaFornecedor(const QString &codigo)
{
    const QString cod = codigo.trimmed();
    int escolhido = 0;
    if (!cod.isEmpty() && cod != QLatin1String("0")) {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT FANTASIA, CPG FROM TFORNECEDOR WHERE "
                                              "COD_EMP = ? AND COD_FORN = ? AND ATIVO = 'S'"),
                               {empresa_, cod.toInt()});
        const db::RowSet r = db::RowSet::fromQuery(q);
        if (r.isEmpty()) {
            MensagemSistema(QStringLiteral("Fornecedor não cadastrado ou está inativo!"),
                            QStringLiteral("I"));
            if (RecuperandoRascunho == 0)
                focoSugerido = QStringLiteral("dbeCodForn");
            return;
        }
        nomeParceiro = r.value(0, QStringLiteral("FANTASIA")).toString();
        nomeParceiroEmVermelho = false;
        if (cabecalhoEmEdicao(cdsdtsXMLEntrada)) {
            cdsdtsXMLEntrada->FLAG_CLI_FORN = QStringLiteral("F");
            cdsdtsXMLEntrada->CPG = r.value(0, QStringLiteral("CPG")).toInt();
        }
        escolhido = cod.toInt();
    } else {
        const std::optional<int> achado = pesquisaFornecedor ? pesquisaFornecedor() : std::nullopt;
        if (!achado || *achado == 0) {
            DefineCodigoParceiro(QStringLiteral("0"));
            nomeParceiro.clear();
            return;
        }
        escolhido = *achado;
        DefineCodigoParceiro(QString::number(escolhido));
        // The exit of the code box checks the code again and imports the items again.
        SaiCodigoParceiro();
        return;
    }
    abreFornCliComUm(QStringLiteral("F"), escolhido);
    DefineCodigoParceiro(QString::number(escolhido));
}

void NFeEntrada::VinculaCliente(const QString &codigo)
{
    const QString cod = codigo.trimmed();
    int escolhido = 0;
    if (!cod.isEmpty() && cod != QLatin1String("0")) {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_CLI, NOME_FANTASIA, UF, CPG FROM "
                                              "TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                               {empresa_, cod.toInt()});
        const db::RowSet r = db::RowSet::fromQuery(q);
        if (r.isEmpty()) {
            MensagemSistema(QStringLiteral("Cliente não cadastrado!"), QStringLiteral("I"));
            focoSugerido = QStringLiteral("dbeCodForn");
            return;
        }
        UFEmitente = r.value(0, QStringLiteral("UF")).toString();
        nomeParceiro = r.value(0, QStringLiteral("NOME_FANTASIA")).toString();
        nomeParceiroEmVermelho = false;
        if (cabecalhoEmEdicao(cdsdtsXMLEntrada)) {
            cdsdtsXMLEntrada->FLAG_CLI_FORN = QStringLiteral("C");
            cdsdtsXMLEntrada->CPG = r.value(0, QStringLiteral("CPG")).toInt();
        }
        escolhido = r.value(0, QStringLiteral("COD_CLI")).toInt();
    } else {
        const std::optional<int> achado = pesquisaCliente ? pesquisaCliente() : std::nullopt;
        if (!achado || *achado == 0) {
            DefineCodigoParceiro(QStringLiteral("0"));
            nomeParceiro.clear();
            UFEmitente.clear();
            return;
        }
        escolhido = *achado;
        rotuloParceiro = QStringLiteral("Cliente");
        DefineCodigoParceiro(QString::number(escolhido));
        SaiCodigoParceiro();
        return;
    }
    abreFornCliComUm(QStringLiteral("C"), escolhido);
    DefineCodigoParceiro(QString::number(escolhido));
}

bool NFeEntrada::CFOPSelecionado()
{
    if (!cfop.trimmed().isEmpty())
        return true;
    MensagemSistema(QStringLiteral("Selecione o CFOP do lançamento."), QStringLiteral("I"));
    focoSugerido = QStringLiteral("dblckCFO");
    return false;
}

void NFeEntrada::DefineCodigoParceiro(const QString &codigo)
{
    const bool mudou = codigo != codigoParceiro;
    codigoParceiro = codigo;
    // Another party drops every purchase-order link, unless the links are being made.
    if (mudou && !vinculandoPedidos && descartaVinculosPedidos)
        descartaVinculosPedidos();
}

void NFeEntrada::SaiCodigoParceiro()
{
    if (!cdsdtsXMLEntrada || !CFOPSelecionado())
        return;
    VinculaFornCli(codigoParceiro.trimmed());
    // The products matched depend on the party, linked or not.
    CarregaItensXML();
}

void NFeEntrada::PesquisaParceiro()
{
    if (!cdsdtsXMLEntrada || !CFOPSelecionado())
        return;
    VinculaFornCli(QStringLiteral("0"));
}

int NFeEntrada::codigoParceiroNumero() const
{
    bool ok = false;
    const int codigo = codigoParceiro.trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

} // namespace tarvo::receipt
