#include "taxbooks/efd/sped_bloco_e.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

double ff(double v)
{
    return ArredondaValor(v, 2);
}

QString mensagemPesquisa(const char *registro)
{
    return s("Erro na pesquisa do Registro %1. Msg Org: ").arg(QLatin1String(registro));
}

} // namespace

SaldoSped saldoSped(double debitos, double creditos)
{
    const double b = ArredondaValor(debitos - creditos, 2);
    return b > 0 ? SaldoSped{b, 0} : SaldoSped{0, b < 0 ? -b : 0};
}

SaldoSped saldoE110(const TotaisE110 &t, int versao)
{
    const double estorno = versao >= 14 ? ff(t.estornoCredito) : 0;
    return saldoSped(ff(t.debitos) + estorno,
                     ff(t.creditos) + ff(t.ajCreditos) + ff(t.totAjCreditos));
}

QVariantList camposE110(const TotaisE110 &t, int versao)
{
    const SaldoSped saldo = saldoE110(t, versao);
    return {ff(t.debitos),
            0.0,
            0.0,
            versao >= 14 ? ff(t.estornoCredito) : 0.0,
            ff(t.creditos),
            ff(t.ajCreditos),
            ff(t.totAjCreditos),
            0.0,
            0.0,
            saldo.recolher,
            0.0,
            saldo.recolher,
            saldo.credor,
            0.0};
}

QString mensagemSemDiasVencimento()
{
    return s("Informe os dias para vencimento do ICMS nos parâmetros SPED da filial");
}

void BlocoESped::carregaParametros()
{
    QSqlQuery f = ctx_.db.exec(s("SELECT DIAS_VENCTO, COD_OR_E116, ENV_C197_RJ FROM"
                                 " NF_PARAM_SPED_FILIAL WHERE COD_EMP = ? AND COD_DIV = ?"),
                               {ctx_.param.empresa, ctx_.param.CodFilial});
    if (f.next()) {
        diasVencimento_ = f.value(0);
        codObrigacao_ = textoSped(f.value(1));
        envC197Rj_ = textoSped(f.value(2));
    }
    QSqlQuery e = ctx_.db.exec(s("SELECT IND_TIPO_ATIV, IND_APUR_IPI, IGNORA_ENF_DECLA_ICMS_ST"
                                 " FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"),
                               {ctx_.param.empresa});
    if (e.next()) {
        indTipoAtiv_ = textoSped(e.value(0));
        indApurIpi_ = textoSped(e.value(1));
        ignoraEnfDecla_ = e.value(2).isNull() ? QString() : e.value(2).toString();
    }
    // the due date of E116 and E316 cannot be made up
    if (ctx_.param.GeraCompleto && textoSped(diasVencimento_).isEmpty()) {
        ctx_.param.ErroGeracao = true;
        throw FalhaGeracaoSped(mensagemSemDiasVencimento());
    }
}

ApuracaoSped_Args BlocoESped::apuracao(int tipo) const
{
    return {.PCOD_EMP = ctx_.param.empresa,
            .PCOD_DIV = QStringLiteral("(%1)").arg(ctx_.param.CodFilial),
            .PDT_INI = ctx_.param.DataInicial,
            .PDT_FIM = ctx_.param.DataFinal,
            .PTIPO = tipo};
}

void BlocoESped::escreve(const QString &ufFilial, const EscreveSped &registro)
{
    // E100 and E110 always follow: the block has data
    registro(s("E001"), {s("0")});
    registro(s("E100"),
             {inicioArquivoSped(ctx_.param.DataInicial), fimArquivoSped(ctx_.param.DataFinal)});
    registroE110(registro);
    if (ctx_.param.GeraCompleto) {
        registrosE111(registro);
        if (ctx_.versao >= 14 && envC197Rj_ == u"S")
            registrosE115(registro);
        registroE116(registro, icmsRecolher_, codObrigacao_, "E116");
        registrosE200(ufFilial, registro);
        registrosE300(ufFilial, registro);
    }
    // an industry's IPI; a company without the activity set is "other" in 0000 too
    if (!indTipoAtiv_.isEmpty() && indTipoAtiv_.toInt() == 0)
        registrosE500(registro);
}

void BlocoESped::registroE110(const EscreveSped &registro)
{
    icmsRecolher_ = 0;
    if (!ctx_.param.GeraCompleto) {
        QVariantList zeros;
        for (int i = 0; i < 14; ++i)
            zeros << s("0");
        registro(s("E110"), zeros);
        return;
    }
    const db::RowSet r = pesquisaSped(ctx_.param, mensagemPesquisa("E110"), [&] {
        return ctx_.param.rotinas.E110(ctx_.db, apuracao(0));
    });
    const TotaisE110 t{valorSped(r, 0, "VL_TOT_DEBITOS"), valorSped(r, 0, "VL_TOT_CREDITOS"),
                       valorSped(r, 0, "VL_AJ_CREDITOS"), valorSped(r, 0, "VL_TOT_AJ_CREDITOS"),
                       valorSped(r, 0, "VL_ESTORNO_CREDITO")};
    icmsRecolher_ = saldoE110(t, ctx_.versao).recolher;
    registro(s("E110"), camposE110(t, ctx_.versao));
}

void BlocoESped::registrosE111(const EscreveSped &registro)
{
    // search and loop share one handler
    pesquisaSped(ctx_.param,
                 s("ERRO ao pesquisar conteúdo para geração do registro E111!\rMsg.Original: "),
                 [&] {
                     const db::RowSet r = PRC_ERP_CONS_E111(ctx_.db, apuracao(ctx_.param.Geracao));
                     for (qsizetype i = 0; i < r.size(); ++i)
                         registro(s("E111"),
                                  {textoSped(r, i, "COD_AJ_APUR"),
                                   textoSped(r, i, "DESCR_COMPL_AJ"), r.value(i, s("VL_AJ_APUR"))});
                     return 0;
                 });
}

void BlocoESped::registrosE115(const EscreveSped &registro)
{
    pesquisaSped(ctx_.param,
                 s("ERRO ao pesquisar conteúdo para geração do registro E115!\rMsg.Original: "),
                 [&] {
                     const db::RowSet r = PRC_ERP_CONS_E115(ctx_.db, apuracao(ctx_.param.Geracao));
                     for (qsizetype i = 0; i < r.size(); ++i)
                         registro(s("E115"), {textoSped(r, i, "COD_INF_ADIC"), s("0"), QVariant()});
                     return 0;
                 });
}

// E116 and E316: the amount is written even when it is 0.
void BlocoESped::registroE116(const EscreveSped &registro, double valor, const QString &receita,
                              const char *nome)
{
    const QDate vencimento = vencimentoIcmsSped(diasVencimento_.toInt(), ctx_.param.DataFinal);
    registro(s(nome), {s("000"), ff(valor), vencimento, receita, QVariant(), QVariant(), QVariant(),
                       QVariant(), ctx_.param.DataFinal.toString(s("MMyyyy"))});
}

void BlocoESped::registrosE200(const QString &ufFilial, const EscreveSped &registro)
{
    const db::RowSet estados = pesquisaSped(ctx_.param, mensagemPesquisa("E200"), [&] {
        const ApuracaoSped_Args a = apuracao(0);
        return SP_ERP_CONS_E200(ctx_.db, a.PCOD_EMP, a.PCOD_DIV, a.PDT_INI, a.PDT_FIM);
    });
    QStringList ufs;
    for (qsizetype i = 0; i < estados.size(); ++i)
        ufs << textoSped(estados, i, "UF");
    // without ST of its own the branch still declares its state
    if (ufs.isEmpty())
        ufs << ufFilial.trimmed();
    for (const QString &uf : ufs) {
        registro(s("E200"), {uf, inicioArquivoSped(ctx_.param.DataInicial),
                             fimArquivoSped(ctx_.param.DataFinal)});
        registroE210(uf, registro);
    }
}

void BlocoESped::registroE210(const QString &uf, const EscreveSped &registro)
{
    const db::RowSet r = pesquisaSped(ctx_.param, mensagemPesquisa("E210"), [&] {
        const ApuracaoSped_Args a = apuracao(0);
        return SP_ERP_CONS_E210(ctx_.db, {.PCOD_EMP = a.PCOD_EMP,
                                          .PCOD_DIV = a.PCOD_DIV,
                                          .PDT_INI = a.PDT_INI,
                                          .PDT_FIM = a.PDT_FIM,
                                          .PUF = uf,
                                          .PIGNORA_ENF_DECLA = ignoraEnfDecla_});
    });
    const double devol = ff(valorSped(r, 0, "VL_DEVOL_ST"));
    const double ressarc = ff(valorSped(r, 0, "VL_RESSARC_ST"));
    const double retencao = ff(valorSped(r, 0, "VL_RETENCAO_ST"));
    const double outCred = ff(valorSped(r, 0, "VL_OUT_CRED_ST"));
    const bool movimento = devol != 0 || ressarc != 0 || retencao != 0 || outCred != 0;
    const SaldoSped saldo = saldoSped(retencao, devol + ressarc + outCred);
    registro(s("E210"), {movimento ? s("1") : s("0"), 0.0, devol, ressarc, outCred, 0.0, retencao,
                         0.0, 0.0, saldo.recolher, 0.0, saldo.recolher, saldo.credor, 0.0});
    if (saldo.recolher <= 0)
        return;
    const db::RowSet obrigacoes = pesquisaSped(ctx_.param, mensagemPesquisa("E250"), [&] {
        const ApuracaoSped_Args a = apuracao(0);
        return SP_ERP_CONS_E250(ctx_.db, {.PCOD_EMP = a.PCOD_EMP,
                                          .PCOD_DIV = a.PCOD_DIV,
                                          .PDT_INI = a.PDT_INI,
                                          .PDT_FIM = a.PDT_FIM,
                                          .PUF = uf});
    });
    for (qsizetype i = 0; i < obrigacoes.size(); ++i)
        registro(s("E250"), {textoSped(obrigacoes, i, "COD_OR"), obrigacoes.value(i, s("VL_OR")),
                             obrigacoes.value(i, s("DT_VENC")),
                             textoSped(obrigacoes, i, "COD_RECEITA"), QVariant(), QVariant(),
                             QVariant(), QVariant(), textoSped(obrigacoes, i, "MES_REF")});
}

void BlocoESped::registrosE300(const QString &ufFilial, const EscreveSped &registro)
{
    const db::RowSet estados = pesquisaSped(ctx_.param, mensagemPesquisa("E300"), [&] {
        return PRC_ERP_CONS_E300(ctx_.db, apuracao(0));
    });
    for (qsizetype e = 0; e < estados.size(); ++e) {
        const QString uf = textoSped(estados, e, "UF");
        registro(s("E300"), {uf, inicioArquivoSped(ctx_.param.DataInicial),
                             fimArquivoSped(ctx_.param.DataFinal)});
        const QString origem = uf == ufFilial.trimmed() ? s("S") : s("N");
        const db::RowSet r = pesquisaSped(ctx_.param, mensagemPesquisa("E310"), [&] {
            const ApuracaoSped_Args a = apuracao(0);
            return PRC_ERP_CONS_E310(ctx_.db, {.PCOD_EMP = a.PCOD_EMP,
                                               .PCOD_DIV = a.PCOD_DIV,
                                               .PDT_INI = a.PDT_INI,
                                               .PDT_FIM = a.PDT_FIM,
                                               .PUF = uf,
                                               .PORIGEM = origem,
                                               .PTIPO = 0});
        });
        const double deb = ff(valorSped(r, 0, "VL_TOT_DEBITOS_DIFAL"));
        const double cred = ff(valorSped(r, 0, "VL_TOT_CREDITOS_DIFAL"));
        const double debFcp = ff(valorSped(r, 0, "VL_TOT_DEB_FC"));
        const double credFcp = ff(valorSped(r, 0, "VL_TOT_CRED_FCP"));
        const SaldoSped difal = saldoSped(deb, cred);
        const SaldoSped fcp = saldoSped(debFcp, credFcp);
        const bool movimento = deb > 0 || cred > 0 || debFcp > 0 || credFcp > 0;
        registro(s("E310"), {movimento ? s("1") : s("0"),
                             0.0,
                             deb,
                             0.0,
                             cred,
                             0.0,
                             difal.recolher,
                             0.0,
                             difal.recolher,
                             difal.credor,
                             0.0,
                             0.0,
                             debFcp,
                             0.0,
                             credFcp,
                             0.0,
                             fcp.recolher,
                             0.0,
                             fcp.recolher,
                             fcp.credor,
                             0.0});
        // another state's DIFAL goes under that state's revenue code for it
        registroE116(registro, difal.recolher + fcp.recolher,
                     origem == u"S" ? codObrigacao_ : s("100110"), "E316");
    }
}

void BlocoESped::registrosE500(const EscreveSped &registro)
{
    registro(s("E500"), {indApurIpi_, inicioArquivoSped(ctx_.param.DataInicial),
                         fimArquivoSped(ctx_.param.DataFinal)});
    const ApuracaoSped_Args a = apuracao(0);
    const IpiSped_Args p{.PCOD_EMP = a.PCOD_EMP,
                         .PCOD_DIV = a.PCOD_DIV,
                         .PDT_INI = a.PDT_INI,
                         .PDT_FIM = a.PDT_FIM,
                         .PTIPO = 0,
                         .PIGNORA_ENF_DECLA = ignoraEnfDecla_};
    if (!ctx_.param.GeraCompleto) {
        registro(s("E520"), {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        return;
    }
    const db::RowSet itens =
        pesquisaSped(ctx_.param, s("ERRO na pesquisa do Registro E510. \rMsg Original: "),
                     [&] { return PRC_ERP_CONS_E510(ctx_.db, p); });
    for (qsizetype i = 0; i < itens.size(); ++i)
        registro(s("E510"), {textoSped(itens, i, "CFOP"), textoSped(itens, i, "CST_IPI"),
                             itens.value(i, s("VL_CONT_IPI")), itens.value(i, s("VL_BC_IPI")),
                             itens.value(i, s("VL_IPI"))});
    const db::RowSet r =
        pesquisaSped(ctx_.param, s("ERRO na pesquisa do Registro E520. \rMsg Original: "),
                     [&] { return ctx_.param.rotinas.E520(ctx_.db, p); });
    // a search without rows gives zeros, never empty amounts
    QVariantList e520;
    for (const char *c : {"VL_SD_ANT_IPI", "VL_DEB_IPI", "VL_CRED_IPI", "VL_OD_IPI", "VL_OC_IPI",
                          "VL_SC_IPI", "VL_SD_IPI"})
        e520 << (r.isEmpty() ? 0.0 : ff(valorSped(r, 0, c)));
    registro(s("E520"), e520);
}

} // namespace tarvo::taxbooks::efd
