#include "invoicing/return_search.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "invoicing/return_quantities.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

const QString kBusca = u"SP_ERP_BUSCA_NOTAS_DEVOLUCAO"_s;
const QString kItens = u"SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO"_s;

TipoCupomDevolucao cupomDaFlag(const QString &flag)
{
    if (flag == u"S"_s)
        return TipoCupomDevolucao::SAT;
    if (flag == u"N"_s)
        return TipoCupomDevolucao::NFCe;
    return TipoCupomDevolucao::ECF;
}

// The branch: the one chosen, or any of the company's (through TDIVISAO, so that the index on
// company, branch and date bounds the read).
void filtroFilial(QString &sql, QVariantList &v, const QString &coluna, const QVariant &filial,
                  int company)
{
    if (filial.isNull()) {
        sql += u" AND "_s + coluna + u" IN (SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ?)"_s;
        v << company;
    } else {
        sql += u" AND "_s + coluna + u" = ?"_s;
        v << filial;
    }
}

void filtroPeriodo(QString &sql, QVariantList &v, const QString &coluna, const QVariant &ini,
                   const QVariant &fim)
{
    if (!ini.isNull()) {
        sql += u" AND "_s + coluna + u" >= ?"_s;
        v << QDateTime(ini.toDateTime().date(), QTime(0, 0));
    }
    if (!fim.isNull()) {
        sql += u" AND "_s + coluna + u" < ?"_s;
        v << QDateTime(fim.toDateTime().date().addDays(1), QTime(0, 0));
    }
}

// Series are kept as text, with or without leading zeros.
void filtroSerie(QString &sql, QVariantList &v, const QString &coluna, const QVariant &serie)
{
    if (serie.isNull())
        return;
    sql += u" AND LTRIM(TRIM("_s + coluna + u"), '0') = ?"_s;
    v << (serie.toInt() == 0 ? QString() : QString::number(serie.toInt()));
}

void buscaNotasEmitidas(db::RoutineContext &ctx, int company)
{
    QVariantList v{company};
    QString sql = u"SELECT L.NF, L.COD_EMP, L.COD_DIV, L.COD_CLI, L.SERIE, L.VR_NF, L.DT_EMISSAO,"
                  " L.DT_SAIDA, L.PESO_BRUTO, L.PESO_LIQ, L.COD_LANC, L.ESPECIE, L.VR_PRODUTOS,"
                  " C.RAZAO_SOCIAL, C.NOME_FANTASIA, L.NFE_CHAVEACESSO, L.NFE_PROTOCOLO_NFE,"
                  " L.NFE_DATA_PROTOCOLO_NFE, L.VR_ICMS_SUB, L.B_ICMS_SUB, L.VR_IPI, L.VR_TOT_IPI,"
                  " L.DATA, L.TOT_TRIB_LEI_TRANSP, L.VLR_INCENTIVO_FISCAL, L.ALIQ_ICMS_ME, L.VL_FCP,"
                  " L.VL_FCP_ST FROM NF_LANC L"
                  " LEFT JOIN TCLIENTES C ON C.COD_EMP = L.COD_EMP AND C.COD_CLI = L.COD_CLI"
                  " WHERE L.COD_EMP = ?"_s;
    filtroFilial(sql, v, u"L.COD_DIV"_s, ctx.param(u"@PCOD_DIV"_s), company);
    filtroPeriodo(sql, v, u"L.DT_EMISSAO"_s, ctx.param(u"@PDT_INI"_s), ctx.param(u"@PDT_FIM"_s));
    sql += u" AND COALESCE(L.NF, 0) > 0 AND COALESCE(L.FLAG, '') <> 'C'"_s;
    if (const QVariant n = ctx.param(u"@PNUM_DOC"_s); !n.isNull())
        sql += u" AND L.NF = ?"_s, v << n;
    if (const QVariant c = ctx.param(u"@PCOD_CLI"_s); !c.isNull())
        sql += u" AND L.COD_CLI = ?"_s, v << c;
    filtroSerie(sql, v, u"L.SERIE"_s, ctx.param(u"@PSERIE"_s));
    if (const QVariant p = ctx.param(u"@PPROD"_s); !p.isNull()) {
        sql += u" AND EXISTS (SELECT 1 FROM NF_LANC_ITEM P WHERE P.COD_EMP = L.COD_EMP"
               " AND P.COD_LANC = L.COD_LANC AND P.COD_DIV = L.COD_DIV AND TRIM(P.PRODUTO) = ?)"_s;
        v << QString::number(p.toInt());
    }
    const ReferenciaDocumento ref{u"L.COD_EMP"_s, u"L.COD_DIV"_s, u"L.COD_LANC"_s, u"L.NF"_s, {}};
    sql += u" AND EXISTS (SELECT 1 FROM NF_LANC_ITEM I WHERE I.COD_EMP = L.COD_EMP"
           " AND I.COD_LANC = L.COD_LANC AND I.COD_DIV = L.COD_DIV GROUP BY I.PRODUTO"
           " HAVING SUM(I.QTD) > COALESCE((SELECT SUM(RI.QTD) FROM NF_LANC_ITEM RI WHERE "_s +
           DevolvidosDoDocumento(TipoNotaDevolucao::Emitida, {}, ref) +
           u" AND TRIM(RI.PRODUTO) = TRIM(I.PRODUTO)), 0))"
           " ORDER BY L.DT_EMISSAO, L.NF, L.COD_LANC"_s;
    QSqlQuery q = ctx.db().exec(sql, v);
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

void buscaNotasEntrada(db::RoutineContext &ctx, int company)
{
    QVariantList v{company};
    QString sql = u"SELECT M.COD_EMP, M.DOC, M.COD_FORN, M.COD_DIV, M.SERIE, M.VLR_TOT_PRODUTOS,"
                  " M.DT_EMISSAO, M.DT_SAIDA, M.LANC, M.COD_PEDIDO, M.ESPECIE, M.VR_PRODUTOS,"
                  " F.RAZAO_SOCIAL, F.FANTASIA AS NOME_FANTASIA, M.ST_BASE_ICMS, M.ST_VR_ICMS,"
                  " M.VLR_TOT_IPI, M.CHAVE_FISCAL_ELETRONICA FROM CE_MOVIM M"
                  " LEFT JOIN TFORNECEDOR F ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN"
                  " WHERE M.COD_EMP = ?"_s;
    filtroFilial(sql, v, u"M.COD_DIV"_s, ctx.param(u"@PCOD_DIV"_s), company);
    filtroPeriodo(sql, v, u"M.DT_EMISSAO"_s, ctx.param(u"@PDT_INI"_s), ctx.param(u"@PDT_FIM"_s));
    // A supplier's fiscal note, as the goods receipt writes it.
    sql += u" AND COALESCE(M.FLAG, 'F') = 'F' AND COALESCE(M.TIPO, '1') = '1'"_s;
    if (const QVariant n = ctx.param(u"@PNUM_DOC"_s); !n.isNull())
        sql += u" AND M.DOC = ?"_s, v << n;
    if (const QVariant c = ctx.param(u"@PCOD_CLI"_s); !c.isNull())
        sql += u" AND M.COD_FORN = ?"_s, v << c;
    filtroSerie(sql, v, u"M.SERIE"_s, ctx.param(u"@PSERIE"_s));
    if (const QVariant p = ctx.param(u"@PPROD"_s); !p.isNull()) {
        sql += u" AND EXISTS (SELECT 1 FROM CE_MOVIM_ITEM P WHERE P.COD_EMP = M.COD_EMP"
               " AND P.LANC = M.LANC AND TRIM(P.PRODUTO) = ?)"_s;
        v << QString::number(p.toInt());
    }
    const ReferenciaDocumento ref{u"M.COD_EMP"_s, u"M.COD_DIV"_s, u"M.LANC"_s, u"M.DOC"_s, {}};
    sql += u" AND EXISTS (SELECT 1 FROM CE_MOVIM_ITEM I WHERE I.COD_EMP = M.COD_EMP"
           " AND I.LANC = M.LANC GROUP BY I.PRODUTO"
           " HAVING SUM(I.QTD) > COALESCE((SELECT SUM(RI.QTD) FROM NF_LANC_ITEM RI WHERE "_s +
           DevolvidosDoDocumento(TipoNotaDevolucao::Entrada, {}, ref) +
           u" AND TRIM(RI.PRODUTO) = TRIM(I.PRODUTO)), 0))"
           " ORDER BY M.DT_EMISSAO, M.DOC, M.LANC"_s;
    QSqlQuery q = ctx.db().exec(sql, v);
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

void buscaCupons(db::RoutineContext &ctx, int company, TipoCupomDevolucao cupom)
{
    QString numero, chave, valor, juncao;
    switch (cupom) {
    case TipoCupomDevolucao::ECF:
        numero = u"P.NUMVENPDV"_s, chave = u"NULL"_s, valor = u"P.VR_PEDIDO"_s;
        break;
    case TipoCupomDevolucao::SAT:
        numero = u"A.NUM_CFE"_s, chave = u"A.CHV_CFE"_s, valor = u"P.VR_PEDIDO"_s;
        juncao = u" INNER JOIN PV_PEDIDO_AUX_CUPOM A ON A.COD_EMP = P.COD_EMP"
                 " AND A.COD_PED = P.COD_PED"_s;
        break;
    case TipoCupomDevolucao::NFCe:
        numero = u"N.NFCE"_s, chave = u"N.CHAVE_ACESSO"_s, valor = u"N.VR_TOT_NF"_s;
        juncao = u" INNER JOIN PV_PEDIDO_NFCE N ON N.COD_EMP = P.COD_EMP"
                 " AND N.COD_PED = P.COD_PED"_s;
        break;
    }
    QVariantList v{int(cupom), company};
    QString sql = u"SELECT P.COD_EMP, P.COD_PED, P.COD_DIV, P.COD_CLI, P.COD_CLI AS COD_CLI_CP,"
                  " P.COD_CAIXA AS COD_CAIXA_PDV, "_s +
                  valor + u" AS VR_PEDIDO, P.DATA, "_s + numero +
                  u" AS NUM_VENDA, P.NUMVENPDV, P.VR_DESC, P.TIPO_MOVTO, C.NOME_FANTASIA, "_s +
                  chave + u" AS CHAVE_ACESSO, T.DESCRICAO AS DESC_TIPO_MOVTO FROM PV_PEDIDO P"_s +
                  juncao +
                  u" INNER JOIN PV_CAIXAS X ON X.COD_EMP = P.COD_EMP AND X.COD_CAIXA = P.COD_CAIXA"
                  " AND COALESCE(X.TIPO_EMISSAO, 0) = ?"
                  " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                  " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP"
                  " AND T.COD_TIPO_OP = P.TIPO_MOVTO"
                  " WHERE P.COD_EMP = ?"_s;
    filtroPeriodo(sql, v, u"P.DATA"_s, ctx.param(u"@PDT_INI"_s), ctx.param(u"@PDT_FIM"_s));
    if (const QVariant f = ctx.param(u"@PCOD_DIV"_s); !f.isNull())
        sql += u" AND P.COD_DIV = ?"_s, v << f;
    sql += u" AND COALESCE(P.SITUACAO, '') <> 'C' AND COALESCE(TRIM(P.NUMVENPDV), '') <> ''"_s;
    if (const QVariant n = ctx.param(u"@PNUM_DOC"_s); !n.isNull()) {
        if (cupom == TipoCupomDevolucao::ECF)
            sql += u" AND (TRIM(P.NUMVENPDV) = ? OR P.NUMVENPDV LIKE ?)"_s,
                v << QString::number(n.toInt()) << QString::number(n.toInt()) + u"-%"_s;
        else if (cupom == TipoCupomDevolucao::SAT)
            sql += u" AND TRIM(A.NUM_CFE) = ?"_s, v << QString::number(n.toInt());
        else
            sql += u" AND N.NFCE = ?"_s, v << n;
    }
    if (const QVariant c = ctx.param(u"@PCOD_CLI"_s); !c.isNull())
        sql += u" AND P.COD_CLI = ?"_s, v << c;
    if (const QVariant s = ctx.param(u"@PSERIE"_s); !s.isNull())
        sql += u" AND P.COD_CAIXA = ?"_s, v << s;
    if (const QVariant p = ctx.param(u"@PPROD"_s); !p.isNull())
        sql += u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM Q WHERE Q.COD_EMP = P.COD_EMP"
               " AND Q.COD_PED = P.COD_PED AND TRIM(Q.COD_PROD) = ?)"_s,
            v << QString::number(p.toInt());
    const ReferenciaDocumento ref{u"P.COD_EMP"_s, u"P.COD_DIV"_s,
                                  cupom == TipoCupomDevolucao::ECF ? u"P.COD_CAIXA"_s
                                                                   : u"P.COD_PED"_s,
                                  cupom == TipoCupomDevolucao::ECF ? u"P.NUMVENPDV"_s : numero,
                                  chave};
    sql += u" AND EXISTS (SELECT 1 FROM PV_PED_ITEM I WHERE I.COD_EMP = P.COD_EMP"
           " AND I.COD_PED = P.COD_PED AND COALESCE(I.CANCELADO, 'N') <> 'S' GROUP BY I.COD_PROD"
           " HAVING SUM(I.QTD) > COALESCE((SELECT SUM(RI.QTD) FROM NF_LANC_ITEM RI WHERE "_s +
           DevolvidosDoDocumento(TipoNotaDevolucao::Cupom, cupom, ref) +
           u" AND TRIM(RI.PRODUTO) = TRIM(I.COD_PROD)), 0))"
           " ORDER BY P.DATA, P.COD_PED"_s;
    QSqlQuery q = ctx.db().exec(sql, v);
    ctx.addResultSet(db::RowSet::fromQuery(q));
}

void busca(db::RoutineContext &ctx)
{
    const int company = ctx.param(u"@PCOD_EMP"_s).toInt();
    switch (ctx.param(u"@PTIPO_EMI"_s).toInt()) {
    case 0:
        buscaNotasEmitidas(ctx, company);
        break;
    case 1:
        buscaNotasEntrada(ctx, company);
        break;
    default:
        buscaCupons(ctx, company, cupomDaFlag(ctx.param(u"@PFLAG_CUPOM"_s).toString()));
    }
}

// The preview: the document's items with their product's packing.
void itens(db::RoutineContext &ctx)
{
    const QVariantList chave{ctx.param(u"@PCOD_EMP"_s), ctx.param(u"@PCOD_DIV"_s)};
    QString sql;
    QVariantList v;
    switch (ctx.param(u"@PTIPO_DOC"_s).toInt()) {
    case 0:
        sql = u"SELECT TRIM(I.PRODUTO) AS PRODUTO, I.VR_UNIT FROM NF_LANC_ITEM I"
              " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LANC = ? ORDER BY I.ITEM"_s;
        v = chave, v << ctx.param(u"@PNUM_DOC"_s);
        break;
    case 1:
        sql = u"SELECT TRIM(I.PRODUTO) AS PRODUTO, I.VRUNIT AS VR_UNIT FROM CE_MOVIM_ITEM I"
              " WHERE I.COD_EMP = ? AND I.LANC = ? ORDER BY I.ITEM"_s;
        v = {ctx.param(u"@PCOD_EMP"_s), ctx.param(u"@PNUM_DOC"_s)};
        break;
    default:
        sql = u"SELECT TRIM(I.COD_PROD) AS PRODUTO, I.VR_UNIT FROM PV_PED_ITEM I"
              " WHERE I.COD_EMP = ? AND I.COD_PED = ? ORDER BY I.ITEM"_s;
        v = {ctx.param(u"@PCOD_EMP"_s), ctx.param(u"@PCOD_PED"_s)};
    }
    QSqlQuery q = ctx.db().exec(sql, v);
    QList<QPair<int, QVariant>> linhas;
    QSet<int> codigos;
    while (q.next()) {
        bool ok = false;
        const int codigo = q.value(0).toString().toInt(&ok);
        linhas.append({ok ? codigo : 0, q.value(1)});
        codigos.insert(codigo);
    }
    const QHash<int, QVariantMap> produtos =
        ProdutosDevolucao(ctx.db(), ctx.param(u"@PCOD_EMP"_s).toInt(), codigos);
    db::RowSet set;
    set.columns = {u"COD_PROD"_s, u"DESCRICAO"_s, u"UNID"_s,   u"VR_UNIT"_s,
                   u"FATOR"_s,    u"FATORUN"_s,   u"PE_QTD"_s, u"PE_UNID"_s};
    for (const auto &linha : linhas) {
        const QVariantMap p = produtos.value(linha.first);
        set.rows.append({linha.first, p.value(u"DESCRICAO"_s), p.value(u"UNID"_s), linha.second,
                         p.value(u"FATOR"_s), p.value(u"FATORUN"_s), p.value(u"PE_QTD"_s),
                         p.value(u"PE_UNID"_s)});
    }
    ctx.addResultSet(std::move(set));
}

QVariant inteiroOpcional(const QString &texto, const QString &campo)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        throw Error(u"'"_s + t + u"' não é um valor inteiro válido ("_s + campo + u")."_s);
    return n;
}

QString falhaBusca(TipoNotaDevolucao tipo, TipoCupomDevolucao cupom)
{
    if (tipo == TipoNotaDevolucao::Emitida)
        return u"Falha ao realizar a pesquisa de Notas Emitidas!"_s;
    if (tipo == TipoNotaDevolucao::Entrada)
        return u"Falha ao realizar a pesquisa de Notas de Entrada!"_s;
    static const QString cupons[] = {u"Falha ao realizar a pesquisa de Cupons ECF!"_s,
                                     u"Falha ao realizar a pesquisa de Cupons SAT!"_s,
                                     u"Falha ao realizar a pesquisa de Cupons NFC-e!"_s};
    return cupons[int(cupom)];
}

QString naoEncontrado(TipoNotaDevolucao tipo, TipoCupomDevolucao cupom)
{
    if (tipo == TipoNotaDevolucao::Emitida)
        return u"Nota Emitida não encontrada!"_s;
    if (tipo == TipoNotaDevolucao::Entrada)
        return u"Nota de Entrada não encontrada!"_s;
    static const QString cupons[] = {u"Cupom ECF não encontrado!"_s, u"Cupom SAT não encontrado!"_s,
                                     u"Cupom NFC-e não encontrado!"_s};
    return cupons[int(cupom)];
}

// One found row in the list's field names.
DocumentoDevolucao documento(const db::RowSet &rows, int r, TipoNotaDevolucao tipo)
{
    DocumentoDevolucao d;
    const auto copia = [&](const QString &campo, const QString &coluna) {
        d.campos.insert(campo, rows.value(r, coluna));
    };
    if (tipo == TipoNotaDevolucao::Emitida) {
        for (const char *c :
             {"NF", "COD_EMP", "COD_DIV", "COD_CLI", "SERIE", "VR_NF", "DT_EMISSAO", "DT_SAIDA",
              "PESO_BRUTO", "PESO_LIQ", "COD_LANC", "ESPECIE", "VR_PRODUTOS", "RAZAO_SOCIAL",
              "NOME_FANTASIA", "NFE_CHAVEACESSO", "NFE_PROTOCOLO_NFE", "NFE_DATA_PROTOCOLO_NFE",
              "VR_ICMS_SUB", "B_ICMS_SUB", "VR_IPI", "VR_TOT_IPI", "DATA", "TOT_TRIB_LEI_TRANSP",
              "VLR_INCENTIVO_FISCAL", "ALIQ_ICMS_ME", "VL_FCP", "VL_FCP_ST"})
            copia(QString::fromLatin1(c), QString::fromLatin1(c));
        if (d.campo(u"ESPECIE"_s).toString().trimmed().isEmpty())
            d.campos[u"ESPECIE"_s] = u"NF"_s;
        d.campos[u"IPI_DEVOL"_s] = d.campo(u"VR_IPI"_s);
    } else if (tipo == TipoNotaDevolucao::Entrada) {
        for (const char *c : {"COD_EMP", "DOC", "COD_FORN", "COD_DIV", "VLR_TOT_PRODUTOS",
                              "DT_EMISSAO", "DT_SAIDA", "LANC", "ESPECIE", "VR_PRODUTOS",
                              "RAZAO_SOCIAL", "NOME_FANTASIA", "ST_BASE_ICMS", "ST_VR_ICMS",
                              "CHAVE_FISCAL_ELETRONICA"})
            copia(QString::fromLatin1(c), QString::fromLatin1(c));
        // The list keeps the series as an integer.
        d.campos[u"SERIE"_s] = rows.value(r, u"SERIE"_s).toString().trimmed().toInt();
        copia(u"COD_PED"_s, u"COD_PEDIDO"_s);
        copia(u"VR_TOT_IPI"_s, u"VLR_TOT_IPI"_s);
        d.campos[u"IPI_DEVOL"_s] = d.campo(u"VR_TOT_IPI"_s);
    } else {
        for (const char *c : {"COD_EMP", "COD_PED", "COD_DIV", "DATA", "TIPO_MOVTO",
                              "NOME_FANTASIA", "VR_PEDIDO", "CHAVE_ACESSO"})
            copia(QString::fromLatin1(c), QString::fromLatin1(c));
        copia(u"COD_CLI_PED"_s, u"COD_CLI"_s);
        copia(u"COD_CLI_CUPOM"_s, u"COD_CLI_CP"_s);
        copia(u"VR_DESCONTO"_s, u"VR_DESC"_s);
        // An ECF sale's NUMVENPDV reads "coupon-register".
        const QString numero = rows.value(r, u"NUM_VENDA"_s).toString().trimmed();
        d.campos[u"NumVenPDV"_s] = numero.section(u'-', 0, 0);
        d.campos[u"NUMVENPDV"_s] = rows.value(r, u"NUMVENPDV"_s).toString().trimmed();
        const QString caixa = numero.section(u'-', 1, 1);
        d.campos[u"COD_CAIXA"_s] =
            caixa.isEmpty() ? rows.value(r, u"COD_CAIXA_PDV"_s).toString() : caixa;
        d.campos[u"COD_CAIXA_PED"_s] = rows.value(r, u"COD_CAIXA_PDV"_s);
        d.campos[u"TIPO_MOVTO"_s] = rows.value(r, u"DESC_TIPO_MOVTO"_s);
        d.campos[u"TOT_TRIB_LEI_TRANSP"_s] = 0.0;
    }
    return d;
}

} // namespace

void registerReturnRoutines()
{
    db::registerRoutine({kBusca,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_DIV"_s, QMetaType::Int},
                          {u"@PNUM_DOC"_s, QMetaType::Int},
                          {u"@PCOD_CLI"_s, QMetaType::Int},
                          {u"@PSERIE"_s, QMetaType::QString},
                          {u"@PPROD"_s, QMetaType::Int},
                          {u"@PDT_INI"_s, QMetaType::QDateTime},
                          {u"@PDT_FIM"_s, QMetaType::QDateTime},
                          {u"@PTIPO_EMI"_s, QMetaType::Int},
                          {u"@PFLAG_CUPOM"_s, QMetaType::QString}},
                         busca});
    db::registerRoutine({kItens,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_DIV"_s, QMetaType::Int},
                          {u"@PNUM_DOC"_s, QMetaType::QVariant},
                          {u"@PTIPO_DOC"_s, QMetaType::Int},
                          {u"@PCOD_PED"_s, QMetaType::Int},
                          {u"@PCOD_CAIXA"_s, QMetaType::QString}},
                         itens});
}

FalhaFiltroDevolucao ValidaFiltroBuscaDevolucao(const FiltroBuscaDevolucao &f)
{
    const bool semFiltro = f.filial == 0 && f.codigoParceiro.trimmed().isEmpty() &&
                           f.nomeParceiro.trimmed().isEmpty() && f.numero.trimmed().isEmpty() &&
                           f.serie.trimmed().isEmpty() && f.dataInicial.isNull() &&
                           f.dataFinal.isNull();
    // One date alone cannot make a period.
    if (semFiltro || f.dataInicial.isNull() != f.dataFinal.isNull())
        return FalhaFiltroDevolucao::DataObrigatoria;
    if (!f.dataInicial.isNull() && f.dataFinal < f.dataInicial)
        return FalhaFiltroDevolucao::PeriodoInvertido;
    return FalhaFiltroDevolucao::Nenhuma;
}

QString MensagemFiltroDevolucao(FalhaFiltroDevolucao falha)
{
    switch (falha) {
    case FalhaFiltroDevolucao::DataObrigatoria:
        return u"Filtro de data é obrigatório!"_s;
    case FalhaFiltroDevolucao::PeriodoInvertido:
        return u"Data Inicial não pode ser maior que a data Final!"_s;
    case FalhaFiltroDevolucao::Nenhuma:
        break;
    }
    return {};
}

QVariantMap ParametrosBuscaDevolucao(int company, TipoNotaDevolucao tipo,
                                     TipoCupomDevolucao tipoCupom, const FiltroBuscaDevolucao &f)
{
    QVariantMap p;
    p[u"@PCOD_EMP"_s] = company;
    p[u"@PCOD_DIV"_s] = f.filial > 0 ? QVariant(f.filial) : QVariant();
    p[u"@PNUM_DOC"_s] = inteiroOpcional(f.numero, u"Número"_s);
    p[u"@PCOD_CLI"_s] = inteiroOpcional(f.codigoParceiro, u"Código"_s);
    const QVariant serie = inteiroOpcional(f.serie, u"Série"_s);
    p[u"@PSERIE"_s] = serie.isNull() ? QVariant() : QVariant(QString::number(serie.toInt()));
    p[u"@PPROD"_s] = inteiroOpcional(f.produto, u"Produto"_s);
    p[u"@PDT_INI"_s] = f.dataInicial.isNull() ? QVariant() : QDateTime(f.dataInicial, QTime(0, 0));
    p[u"@PDT_FIM"_s] = f.dataFinal.isNull() ? QVariant() : QDateTime(f.dataFinal, QTime(0, 0));
    p[u"@PTIPO_EMI"_s] = int(tipo);
    static const QString flags[] = {u"E"_s, u"S"_s, u"N"_s};
    p[u"@PFLAG_CUPOM"_s] =
        tipo == TipoNotaDevolucao::Cupom ? QVariant(flags[int(tipoCupom)]) : QVariant();
    return p;
}

std::optional<AvisoDevolucao> BuscaDocumentosDevolucao(db::Database &db, int company,
                                                       DevolucaoRascunho &draft,
                                                       const FiltroBuscaDevolucao &filtro)
{
    db::RoutineResult r;
    try {
        r = db::callRoutine(db, kBusca,
                            ParametrosBuscaDevolucao(company, draft.tipo, draft.tipoCupom, filtro));
    } catch (const std::exception &e) {
        return AvisoDevolucao{falhaBusca(draft.tipo, draft.tipoCupom) + errorMessage(e), u"E"_s};
    }
    draft.limpa();
    const db::RowSet rows = r.resultSets.value(0);
    for (int i = 0; i < rows.size(); ++i)
        draft.documentos.append(documento(rows, i, draft.tipo));
    if (draft.documentos.isEmpty())
        return AvisoDevolucao{naoEncontrado(draft.tipo, draft.tipoCupom)};
    return std::nullopt;
}

db::RowSet ItensDocumentoDevolucao(db::Database &db, const DevolucaoRascunho &draft,
                                   const DocumentoDevolucao &d)
{
    QVariantMap p{{u"@PCOD_EMP"_s, d.campo(u"COD_EMP"_s)}, {u"@PCOD_DIV"_s, d.campo(u"COD_DIV"_s)}};
    if (draft.tipo == TipoNotaDevolucao::Emitida) {
        p[u"@PNUM_DOC"_s] = d.campo(u"COD_LANC"_s), p[u"@PTIPO_DOC"_s] = 0;
    } else if (draft.tipo == TipoNotaDevolucao::Entrada) {
        p[u"@PNUM_DOC"_s] = d.campo(u"LANC"_s), p[u"@PTIPO_DOC"_s] = 1;
    } else {
        p[u"@PNUM_DOC"_s] = d.campo(u"NumVenPDV"_s).toString().trimmed();
        p[u"@PTIPO_DOC"_s] = 2 + int(draft.tipoCupom);
        p[u"@PCOD_PED"_s] = d.campo(u"COD_PED"_s);
        p[u"@PCOD_CAIXA"_s] = d.campo(u"COD_CAIXA"_s).toString();
    }
    return db::callRoutine(db, kItens, p).resultSets.value(0);
}

QHash<int, QVariantMap> ProdutosDevolucao(db::Database &db, int company, const QSet<int> &codigos)
{
    QHash<int, QVariantMap> produtos;
    if (codigos.isEmpty())
        return produtos;
    QVariantList v{company};
    QStringList marcas;
    for (int c : codigos)
        v << c, marcas << u"?"_s;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID, FATOR, FATORUN, PE_QTD, PE_UNID,"
                          " PESO_BRUTO, PESO_LIQ FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN ("_s +
                              marcas.join(u',') + u")"_s,
                          v);
    const db::RowSet rows = db::RowSet::fromQuery(q);
    for (int r = 0; r < rows.size(); ++r) {
        QVariantMap p;
        for (int c = 0; c < rows.columns.size(); ++c)
            p.insert(rows.columns[c], rows.rows[r][c]);
        p[u"DESCRICAO"_s] = p.value(u"DESCRICAO"_s).toString().trimmed();
        produtos.insert(rows.rows[r][0].toInt(), p);
    }
    return produtos;
}

std::optional<QString> NomeParceiroDevolucao(db::Database &db, int company,
                                             TipoNotaDevolucao tipo, int codigo)
{
    const std::optional<QString> nome = tipo == TipoNotaDevolucao::Entrada
                                            ? app::FantasiaFornecedor(db, company, codigo)
                                            : app::NomeFantasiaCliente(db, company, codigo);
    if (!nome)
        return std::nullopt;
    return nome->trimmed();
}

QString MensagemParceiroNaoEncontrado(TipoNotaDevolucao tipo)
{
    return tipo == TipoNotaDevolucao::Entrada ? u"Fornecedor não encontrado."_s
                                              : u"Cliente não encontrado."_s;
}

} // namespace tarvo::invoicing
