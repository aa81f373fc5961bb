#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_pipe_writer.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"
#include "taxbooks/efd_work_tables.h"

namespace tarvo::taxbooks::efd_contribuicoes {

namespace {

using db::RowSet;

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

QString texto(const RowSet &r, qsizetype linha, const char *coluna)
{
    const QVariant v = r.value(linha, s(coluna));
    return v.isNull() ? QString() : v.toString().trimmed();
}

RowSet consulta(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return RowSet::fromQuery(q);
}

// "105" → "0105", "1058" → "1058", "10589" → "1058", as record 0150 has always passed it; the
// writer then fills the field to its published size.
QString paisParticipante(const QString &pais)
{
    return pais.trimmed().left(4).rightJustified(4, u'0');
}

} // namespace

void ContextoGeracao::registro(const QString &reg, const QVariantList &campos)
{
    if (destino.Registro(reg, campos) == efd::EscritorSped::Falha)
        param.ErroGeracao = true;
}

void ContextoGeracao::encerra(QChar bloco)
{
    if (destino.EncerraBloco(bloco) == efd::EscritorSped::Falha)
        param.ErroGeracao = true;
}

RowSet ContextoGeracao::pesquisa(const std::function<RowSet()> &busca)
{
    ctl.checkCancel();
    return busca();
}

PeriodoContribuicoes_Args ContextoGeracao::periodoTipo(int tipo) const
{
    return {.PCOD_EMP = param.empresa,
            .PCOD_DIV = param.ListaFiliais,
            .PDT_INI = param.DataInicial,
            .PDT_FIM = param.DataFinal,
            .PTIPO = tipo};
}

QString ContextoGeracao::parametroEfd(const char *coluna) const
{
    const QVariant v = paramEfd.value(0, s(coluna));
    return v.isNull() ? QString() : v.toString().trimmed();
}

GeradorContribuicoes::GeradorContribuicoes(db::Database &db, TParamGeracao &param,
                                           efd::DestinoSped &destino, jobs::JobControl &ctl,
                                           int versao)
    : ctx_{db, param, destino, ctl, versao, RowSet(), RowSet()}
{
    ctx_.paramEfd = consulta(db,
                             s("SELECT DIRETORIO_ENTRADAS, IND_SIT_ESP, IND_NAT_PJ, IND_TIPO_ATIV,"
                               " COD_INC_TRIB, COD_IND_MET_CRED_COMUM, COD_IND_TIPO_CONTR_PER,"
                               " IND_REG_CUM_0110, IGNORA_ENF_DECLA_ICMS_ST"
                               " FROM NF_PARAM_EFDPISCOFINS WHERE COD_EMP = ?"),
                             {param.empresa});
}

bool GeradorContribuicoes::IniciaArquivoEFD()
{
    if (ctx_.destino.Inicia_SPED(ctx_.param.pastaSaida, ctx_.parametroEfd("DIRETORIO_ENTRADAS")) ==
        efd::EscritorSped::Falha) {
        ctx_.param.ErroGeracao = true;
        return false;
    }
    return true;
}

void GeradorContribuicoes::GeraRegistro0000()
{
    const TParamGeracao &p = ctx_.param;
    // the current company's head office (any company's first one would name another company)
    const RowSet matriz = consulta(ctx_.db,
                                   s("SELECT COD_DIV, RAZAO_SOCIAL, UF, CNPJ, IE, COD_CID_IBGE"
                                     " FROM TDIVISAO WHERE COD_EMP = ? AND MATRIZ = 'S'"
                                     " ORDER BY COD_DIV LIMIT 1"),
                                   {p.empresa});
    ctx_.registro(s("0000"),
                  {QStringLiteral("%1").arg(ctx_.versao, 3, 10, QChar(u'0')),
                   QString::number(p.TipoEscrituracao), ctx_.parametroEfd("IND_SIT_ESP"),
                   p.TipoEscrituracao == 1 ? p.ReciboAnterior : QString(), p.DataInicial,
                   p.DataFinal, texto(matriz, 0, "RAZAO_SOCIAL"), texto(matriz, 0, "CNPJ"),
                   texto(matriz, 0, "UF"), texto(matriz, 0, "COD_CID_IBGE"), QVariant(),
                   ctx_.parametroEfd("IND_NAT_PJ"), ctx_.parametroEfd("IND_TIPO_ATIV")});
}

void GeradorContribuicoes::GeraRegistrosEstabelecimento()
{
    const RowSet c = consulta(ctx_.db,
                              s("SELECT c.NOME, c.CPF, c.CRC, c.CNPJ, c.CEP, c.ENDERECO,"
                                " c.NUMERO, c.COMPLEMENTO, c.BAIRRO, c.TELEFONE, c.FAX, c.EMAIL,"
                                " t.COD_IBGE FROM NF_DADOS_CONTABILISTA c"
                                " LEFT JOIN TCIDADES t ON t.COD_EMP = c.COD_EMP"
                                " AND t.COD_CID = c.COD_CID WHERE c.COD_EMP = ? AND c.NOME = ?"
                                " ORDER BY c.CRC LIMIT 1"),
                              {ctx_.param.empresa, ctx_.param.contabilista});
    QVariantList contador;
    for (const char *col : {"NOME", "CPF", "CRC", "CNPJ", "CEP", "ENDERECO", "NUMERO",
                            "COMPLEMENTO", "BAIRRO", "TELEFONE", "FAX", "EMAIL", "COD_IBGE"})
        contador << texto(c, 0, col);
    ctx_.registro(s("0100"), contador);

    const QString incidencia = ctx_.parametroEfd("COD_INC_TRIB");
    ctx_.registro(
        s("0110"),
        {incidencia, incidencia == u"2" ? QString() : ctx_.parametroEfd("COD_IND_MET_CRED_COMUM"),
         ctx_.parametroEfd("COD_IND_TIPO_CONTR_PER"), ctx_.parametroEfd("IND_REG_CUM_0110")});

    ctx_.estabelecimentos = ctx_.pesquisa([&] {
        return SP_ERP_CONSFILIAL_EFD_REG0140(ctx_.db, ctx_.periodoTipo(ctx_.param.TipoDocumento));
    });
    const RowSet &e = ctx_.estabelecimentos;
    for (qsizetype i = 0; i < e.size(); ++i)
        ctx_.registro(s("0140"), {QVariant(), texto(e, i, "RAZAO_SOCIAL"), texto(e, i, "CNPJ"),
                                  texto(e, i, "UF"), texto(e, i, "IE_CORRIGIDA"),
                                  texto(e, i, "COD_CID_IBGE"), QVariant(), QVariant()});
}

void GeradorContribuicoes::GeraArquivoComMovimento()
{
    ctx_.registro(s("0001"), {s("0")});
    GeraRegistrosEstabelecimento();
    GeraBlocosMovimento();
    ctx_.registro(s("F001"), {s("1")});
    ctx_.encerra(u'F');
    blocoM();
    ctx_.encerra(u'M');
    encerramento();
}

void GeradorContribuicoes::GeraArquivoSemMovimento()
{
    ctx_.registro(s("0001"), {s("0")});
    GeraRegistrosEstabelecimento();
    ctx_.encerra(u'0');
    for (QChar b : {u'A', u'C', u'D', u'F', u'M'}) {
        ctx_.registro(b + s("001"), {s("1")});
        ctx_.encerra(b);
    }
    encerramento();
}

void GeradorContribuicoes::encerramento()
{
    ctx_.registro(s("1001"), {s("1")});
    ctx_.encerra(u'1');
    ctx_.registro(s("9001"), {s("0")});
    for (int r :
         {ctx_.destino.Registro9900(), ctx_.destino.Registro9990(), ctx_.destino.Registro9999()})
        if (r == efd::EscritorSped::Falha)
            ctx_.param.ErroGeracao = true;
}

void GeradorContribuicoes::GeraBlocosMovimento()
{
    if (ctx_.param.TipoDocumento != 3)
        registro0150();
    registro0190();
    registro0200();
    if (ctx_.param.gera0500())
        registro0500();
    ctx_.encerra(u'0');
    ctx_.registro(s("A001"), {s("1")});
    ctx_.encerra(u'A');
    GeraBlocoC(ctx_);
    GeraBlocoD(ctx_);
}

void GeradorContribuicoes::registro0150()
{
    const TParamGeracao &p = ctx_.param;
    ctx_.ctl.setStatus(p.documental() ? s("1/5 - Gerando Registro 0150")
                                      : s("1/6 - Gerando Registro 0150"));
    const PeriodoContribuicoes_Args periodo = ctx_.periodoTipo(p.TipoDocumento);
    const RowSet r = ctx_.pesquisa([&] {
        return SP_ERP_CONSCLIFORN_EFD_REG150(
            ctx_.db, {.PCOD_EMP = periodo.PCOD_EMP,
                      .PCOD_DIV = periodo.PCOD_DIV,
                      .PDT_INI = periodo.PDT_INI,
                      .PDT_FIM = periodo.PDT_FIM,
                      .PTIPO = periodo.PTIPO,
                      .PGERA_C500 = p.documental() && p.geraC500() ? s("S") : s("N"),
                      .PGERA_D100 = s("S")});
    });
    ctx_.ctl.setMaximum(int(r.size()));
    for (qsizetype i = 0; i < r.size(); ++i) {
        const bool juridica = texto(r, i, "PESSOA_FJ") == u"J";
        const QString doc = texto(r, i, "CNPJ");
        ctx_.registro(s("0150"),
                      {texto(r, i, "COD_PART"), texto(r, i, "RAZAO_SOCIAL"),
                       paisParticipante(texto(r, i, "COD_PAIS")), juridica ? doc : QString(),
                       juridica ? QString() : doc, efd::inscricaoEstadualSped(texto(r, i, "IE")),
                       texto(r, i, "COD_IBGE"),
                       QVariant(), texto(r, i, "ENDERECO"), texto(r, i, "NUMERO"),
                       texto(r, i, "COMPLEMENTO"), texto(r, i, "BAIRRO")});
        ctx_.ctl.advance();
    }
}

void GeradorContribuicoes::registro0190()
{
    ctx_.ctl.setStatus(ctx_.param.documental() ? s("2/5 - Gerando Registro 0190")
                                               : s("2/6 - Gerando Registro 0190"));
    const RowSet r = ctx_.pesquisa([&] {
        return SP_ERP_CONSUNID_EFD_REG0190(ctx_.db, ctx_.periodoTipo(ctx_.param.tipoLista()));
    });
    ctx_.ctl.setMaximum(int(r.size()));
    for (qsizetype i = 0; i < r.size(); ++i) {
        ctx_.registro(s("0190"), {texto(r, i, "UNID"), texto(r, i, "DESCRICAO")});
        ctx_.ctl.advance();
    }
}

void GeradorContribuicoes::registro0200()
{
    ctx_.ctl.setStatus(ctx_.param.documental() ? s("3/5 - Gerando Registro 0200")
                                               : s("3/6 - Gerando Registro 0200"));
    const PeriodoContribuicoes_Args periodo = ctx_.periodoTipo(ctx_.param.tipoLista());
    const RowSet r = ctx_.pesquisa([&] {
        return SP_ERP_CONSPROD_EFD_REG0200(
            ctx_.db, {.PCOD_EMP = periodo.PCOD_EMP,
                      .PCOD_DIV = periodo.PCOD_DIV,
                      .PDT_INI = periodo.PDT_INI,
                      .PDT_FIM = periodo.PDT_FIM,
                      .PTIPO = periodo.PTIPO,
                      .PCOD_PROD_STRING = ctx_.param.codigoAlfanumerico ? s("S") : s("N")});
    });
    ctx_.ctl.setMaximum(int(r.size()));
    for (qsizetype i = 0; i < r.size(); ++i) {
        ctx_.registro(s("0200"),
                      {texto(r, i, "COD_ITEM"), texto(r, i, "DESCRICAO"), texto(r, i, "PROCODBAR"),
                       QVariant(), texto(r, i, "UNID"), texto(r, i, "TIPO_ITEM"),
                       texto(r, i, "NBM"), texto(r, i, "EX_IPI"), texto(r, i, "COD_GENERO_SPED"),
                       QVariant(), r.value(i, s("ICMS"))});
        ctx_.ctl.advance();
    }
}

void GeradorContribuicoes::registro0500()
{
    // the current company's chart: another company's accounts are not this file's
    const RowSet r = consulta(ctx_.db,
                              s("SELECT DT_CADASTRO, NAT_CONTAS, FLAG_SINTANALIT, COD_CONTA_EFD,"
                                " DESCRICAO FROM TS_CONTARESULTADO WHERE COD_EMP = ? AND EFD = 'S'"
                                " ORDER BY COD_CONTA_EFD"),
                              {ctx_.param.empresa});
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QString conta = texto(r, i, "COD_CONTA_EFD");
        ctx_.registro(s("0500"), {r.value(i, s("DT_CADASTRO")), texto(r, i, "NAT_CONTAS"),
                                  texto(r, i, "FLAG_SINTANALIT"), nivelConta(conta), conta,
                                  texto(r, i, "DESCRICAO"), QVariant(), QVariant()});
    }
}

void GeradorContribuicoes::blocoM()
{
    const PeriodoContribuicoes_Args params = ctx_.periodoTipo(ctx_.param.tipoLista());
    const RowSet m400 = ctx_.pesquisa([&] { return SP_ERP_CONS_REGM400(ctx_.db, params); });
    const auto contribuicoes = [&](bool pis) {
        return ContribuicoesDoPeriodo(ctx_.db, ctx_.param.empresa, ctx_.param.ListaFiliais,
                                      ctx_.param.DataInicial, ctx_.param.DataFinal,
                                      ctx_.param.tipoLista(), ctx_.parametroEfd("COD_INC_TRIB"),
                                      pis);
    };
    const std::vector<ContribuicaoPeriodo> pis = contribuicoes(true), cofins = contribuicoes(false);
    // The validator wants the period's consolidation (M200/M600) whenever block M has data,
    // so contributions open the block as revenues without contribution do.
    if (m400.isEmpty() && pis.empty() && cofins.empty()) {
        ctx_.registro(s("M001"), {s("1")});
        return;
    }
    ctx_.registro(s("M001"), {s("0")});
    struct Tributo {
        RowSet (*busca)(db::Database &, const PeriodoContribuicoes_Args &);
        RowSet (*detalhe)(db::Database &, const SP_ERP_CONS_REGM410_Args &);
        const char *reg, *regDetalhe, *cst, *conta, *consolidacao, *porCodigo;
        const std::vector<ContribuicaoPeriodo> &apuradas;
    };
    for (const Tributo &t : {Tributo{&SP_ERP_CONS_REGM400, &SP_ERP_CONS_REGM410, "M400", "M410",
                                     "CST_PIS", "COD_CTCONT_PIS", "M200", "M210", pis},
                             Tributo{&SP_ERP_CONS_REGM800, &SP_ERP_CONS_REGM810, "M800", "M810",
                                     "CST_COFINS", "COD_CTCONT_COFINS", "M600", "M610", cofins}}) {
        registrosContribuicao(t.consolidacao, t.porCodigo, t.apuradas);
        const RowSet r = QByteArray(t.reg) == "M400"
                             ? m400
                             : ctx_.pesquisa([&] { return t.busca(ctx_.db, params); });
        for (qsizetype i = 0; i < r.size(); ++i) {
            const QString cst = texto(r, i, t.cst), conta = texto(r, i, t.conta);
            ctx_.registro(s(t.reg), {cst, r.value(i, s("VR_TOTAL")), conta, QVariant()});
            // the account is a plain value, bound by the search
            const RowSet n = ctx_.pesquisa([&] {
                return t.detalhe(ctx_.db, {.PCOD_EMP = params.PCOD_EMP,
                                           .PCOD_DIV = params.PCOD_DIV,
                                           .PDT_INI = params.PDT_INI,
                                           .PDT_FIM = params.PDT_FIM,
                                           .PTIPO = params.PTIPO,
                                           .PCST = cst,
                                           .PCOD_CTA = conta});
            });
            for (qsizetype k = 0; k < n.size(); ++k)
                ctx_.registro(s(t.regDetalhe), {texto(n, k, "COD_NAT_REC"),
                                                n.value(k, s("VR_TOTAL")), conta, QVariant()});
        }
    }
}

// M200/M600 from its M210/M610 rows, which follow it: no credit (M100/M500) nor withholding
// is written, so what is due is the month's contribution, non-cumulative and cumulative apart.
void GeradorContribuicoes::registrosContribuicao(const char *consolidacao, const char *porCodigo,
                                                 const std::vector<ContribuicaoPeriodo> &l)
{
    double naoCumulativa = 0, cumulativa = 0;
    for (const ContribuicaoPeriodo &c : l)
        (ContribuicaoNaoCumulativa(c.codigo) ? naoCumulativa : cumulativa) += c.valor;
    naoCumulativa = ArredondaValor(naoCumulativa, 2);
    cumulativa = ArredondaValor(cumulativa, 2);
    ctx_.registro(s(consolidacao),
                  {naoCumulativa, 0.0, 0.0, naoCumulativa, 0.0, 0.0, naoCumulativa, cumulativa, 0.0,
                   0.0, cumulativa, ArredondaValor(naoCumulativa + cumulativa, 2)});
    for (const ContribuicaoPeriodo &c : l)
        ctx_.registro(s(porCodigo), {c.codigo, c.receita, c.base, 0.0, 0.0, c.base, c.aliquota,
                                     QVariant(), QVariant(), c.valor, 0.0, 0.0, 0.0, 0.0, c.valor});
}

bool temMovimento(db::Database &db, const TParamGeracao &param)
{
    // the month the file covers, never the typed sub-range
    const int empresa = param.empresa;
    const QString &filiais = param.ListaFiliais;
    const QDate inicio = param.DataInicial, fim = param.DataFinal;
    return !SP_ERP_CONSPER_NFC100(db, {.PCOD_EMP = empresa,
                                       .PCOD_DIV = filiais,
                                       .PDT_INI = inicio,
                                       .PDT_FIM = fim,
                                       .PTIPO = param.TipoDocumento})
                .isEmpty() ||
           (param.geraC500() &&
            !SP_ERP_CONS_EFD_REGC500(db, empresa, filiais, inicio, fim).isEmpty()) ||
           (param.geraD100() &&
            !PRC_ERP_CONS_EFD_REGD100(db, empresa, filiais, inicio, fim).isEmpty());
}

} // namespace tarvo::taxbooks::efd_contribuicoes
