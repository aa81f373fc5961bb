#include "invoicing/sale_fiscal_treatment.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

namespace {

// The VD_TIPOMOVTOXNF columns in select order, with the message shown when the one chosen is
// empty.
struct ColunaAvancada {
    const char *coluna;
    const char *mensagem;
};
constexpr ColunaAvancada colunas[] = {
    {"COD_TRAT_EST_PF", "Tratamento fiscal para venda no estado - Pessoa Física, não selecionado "
                        "para o tipo de movimento da venda."},
    {"COD_TRAT_EST_PJ", "Tratamento fiscal para venda no estado - Pessoa Jurídica, não "
                        "selecionado para o tipo de movimento da venda."},
    {"COD_TRAT_EST_SNEPP", "Tratamento fiscal para venda no estado - EPP-ME/Simples Nacional, não "
                           "selecionado para o tipo de movimento da venda."},
    {"COD_TRAT_EST_MEI", "Tratamento fiscal para venda no estado - Clientes MEI, não selecionado "
                         "para o tipo de movimento da venda."},
    {"COD_TRAT_EST_ISENTO", "Tratamento fiscal para venda no estado - Clientes Isentos, não "
                            "selecionado para o tipo de movimento da venda."},
    {"COD_TRAT_FORA_PF", "Tratamento fiscal para venda fora do estado - Pessoa Física, não "
                         "selecionado para o tipo de movimento da venda."},
    {"COD_TRAT_FORA_PJ", "Tratamento fiscal para venda fora do estado - Pessoa Jurídica, não "
                         "selecionado para o tipo de movimento da venda."},
    {"COD_TRAT_FORA_SNEPP", "Tratamento fiscal para venda fora do estado - EPP-ME/Simples "
                            "Nacional, não selecionado para o tipo de movimento da venda."},
    {"COD_TRAT_FORA_ISENTO", "Tratamento fiscal para venda fora do estado - Clientes Isentos, não "
                             "selecionado para o tipo de movimento da venda."},
};
enum Coluna { EstPF, EstPJ, EstSNEPP, EstMEI, EstIsento, ForaPF, ForaPJ, ForaSNEPP, ForaIsento };

// Every comparison is exact: 's' is not 'S', and only the literal "ISENTO" marks an exempt IE.
Coluna colunaDoCliente(bool noEstado, const QString &pessoa, const QString &eppMe,
                       const QString &ie, const QString &mei)
{
    const bool f = pessoa == QLatin1String("F");
    const bool j = pessoa == QLatin1String("J");
    const bool epp = eppMe == QLatin1String("S");
    const bool naoEpp = eppMe == QLatin1String("N");
    const bool isento = ie == QLatin1String("ISENTO");
    if (noEstado) {
        if (f)
            return EstPF;
        if (j && naoEpp && !isento && mei == QLatin1String("N"))
            return EstPJ;
        if (j && epp && mei == QLatin1String("N"))
            return EstSNEPP;
        if (j && mei == QLatin1String("S"))
            return EstMEI;
        return EstIsento;
    }
    if (f)
        return ForaPF;
    if (j && naoEpp && !isento)
        return ForaPJ;
    if (j && epp)
        return ForaSNEPP;
    return ForaIsento;
}

EscolhaTratamentoFiscal recusa(const QString &mensagem, const char *tipo)
{
    return {0, mensagem, QLatin1String(tipo)};
}

} // namespace

EscolhaTratamentoFiscal EscolheTratamentoFiscalVenda(db::Database &db, int company, int customer,
                                                     int branch, int movementType,
                                                     const QString &customerUf)
{
    QSqlQuery filial =
        db.exec(QStringLiteral("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                {company, branch});
    if (!filial.next())
        return recusa(QStringLiteral("Não foi possível encontrar a UF da filial selecionada"), "E");
    return EscolheTratamentoFiscalVendaNoEscopo(db, company, customer, branch, movementType,
                                                filial.value(0).toString() == customerUf);
}

EscolhaTratamentoFiscal EscolheTratamentoFiscalVendaNoEscopo(db::Database &db, int company,
                                                             int customer, int branch,
                                                             int movementType, bool noEstado)
{
    QSqlQuery tipo = db.exec(QStringLiteral("SELECT TIPO_FISC, COD_TRAT_FISC_EST, "
                                            "COD_TRAT_FISC_FORA, DESCRICAO FROM VD_TIPOMOVTO "
                                            "WHERE COD_EMP = ? AND COD_TIPO_OP = ?"),
                             {company, movementType});
    const bool temTipo = tipo.next();
    // No movement type reads as "Básico" with nothing chosen.
    if (!temTipo || tipo.value(0).toInt() == 0) {
        const QVariant codigo = temTipo ? tipo.value(noEstado ? 1 : 2) : QVariant();
        if (!codigo.isNull())
            return {codigo.toInt(), QString(), QString()};
        const QString descricao = temTipo ? tipo.value(3).toString() : QString();
        return recusa((noEstado ? QStringLiteral("Tratamento fiscal para venda no estado não "
                                                 "selecionado para o tipo de movimento da venda: ")
                                : QStringLiteral("Tratamento fiscal para venda fora do estado "
                                                 "não selecionado para o tipo de movimento da "
                                                 "venda: ")) +
                          descricao,
                      "I");
    }

    QSqlQuery cliente = db.exec(QStringLiteral("SELECT PESSOA_FJ, EPP_ME, IE, MEI FROM TCLIENTES "
                                               "WHERE COD_EMP = ? AND COD_CLI = ?"),
                                {company, customer});
    QString pessoa, eppMe, ie, mei;
    if (cliente.next()) {
        pessoa = cliente.value(0).toString();
        eppMe = cliente.value(1).toString();
        ie = cliente.value(2).toString();
        mei = cliente.value(3).toString();
    }
    const Coluna coluna = colunaDoCliente(noEstado, pessoa, eppMe, ie, mei);

    QSqlQuery avancado =
        db.exec(QStringLiteral("SELECT COD_TRAT_EST_PF, COD_TRAT_EST_PJ, COD_TRAT_EST_SNEPP, "
                               "COD_TRAT_EST_MEI, COD_TRAT_EST_ISENTO, COD_TRAT_FORA_PF, "
                               "COD_TRAT_FORA_PJ, COD_TRAT_FORA_SNEPP, COD_TRAT_FORA_ISENTO "
                               "FROM VD_TIPOMOVTOXNF WHERE COD_EMP = ? AND COD_TIPOMOVTO = ? "
                               "AND COD_DIV = ?"),
                {company, movementType, branch});
    const QVariant codigo = avancado.next() ? avancado.value(coluna) : QVariant();
    if (codigo.isNull())
        return recusa(QString::fromUtf8(colunas[coluna].mensagem), "I");
    return {codigo.toInt(), QString(), QString()};
}

int RetornaTratamentoFiscalVenda(db::Database &db, int company, int customer, int branch,
                                 int movementType, const QString &customerUf)
{
    const EscolhaTratamentoFiscal e =
        EscolheTratamentoFiscalVenda(db, company, customer, branch, movementType, customerUf);
    if (e.codigo == 0)
        MensagemSistema(e.mensagem, e.tipo);
    return e.codigo;
}

int RetornaTratamentoFiscalVenda(db::Database &db, int company, int customer, int branch,
                                 int movementType, const QString &customerUf, QString &mensagem)
{
    const EscolhaTratamentoFiscal e =
        EscolheTratamentoFiscalVenda(db, company, customer, branch, movementType, customerUf);
    mensagem = e.mensagem;
    return e.codigo;
}

} // namespace tarvo::invoicing
