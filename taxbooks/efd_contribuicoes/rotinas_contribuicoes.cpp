#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "taxbooks/efd_routine_support.h"
#include "taxbooks/efd_work_tables.h"

#include <map>
#include <set>

namespace tarvo::taxbooks::efd_contribuicoes {

namespace {

using db::RowSet;

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

RowSet consulta(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return RowSet::fromQuery(q);
}

// "(?, ?, …)" for one batch of codes.
QString marcadores(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << s("?");
    return s("(") + m.join(s(", ")) + s(")");
}

template <typename F> void emLotes(const QVariantList &valores, F &&f)
{
    constexpr qsizetype lote = 500;
    for (qsizetype i = 0; i < valores.size(); i += lote)
        f(valores.mid(i, lote));
}

// The period's documents of the branches as the processing left them: by tax date, the run's
// document type (4 reads as all), and no cancelled, denied or voided number.
struct Documentos {
    PeriodoRotinaEFD periodo;
    int tipo = 0;

    static Documentos de(int empresa, const QString &filiais, const QDate &inicio, const QDate &fim,
                         int tipo)
    {
        Documentos d{lePeriodoRotina(empresa, filiais, inicio, fim), tipo};
        if (d.tipo < 0 || d.tipo > 3)
            d.tipo = 0;
        return d;
    }
    template <class Args> static Documentos de(const Args &a)
    {
        return de(a.PCOD_EMP, a.PCOD_DIV, a.PDT_INI, a.PDT_FIM, a.PTIPO);
    }
    QString condicao() const
    {
        return periodo.condicao(s("c."), s("c.DT_TRIB")) + condicaoTipoNFC100(tipo) +
               s(" AND c.COD_SIT NOT IN ('02', '04', '05')");
    }
    QVariantList valores() const { return periodo.valores(); }
};

} // namespace

// Rule: the branches of the list in the company, in code order; the state registration goes
// without punctuation.
RowSet SP_ERP_CONSFILIAL_EFD_REG0140(db::Database &db,
                                     const SP_ERP_CONSFILIAL_EFD_REG0140_Args &args)
{
    const PeriodoRotinaEFD p =
        lePeriodoRotina(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI, args.PDT_FIM);
    RowSet r = consulta(db,
                        s("SELECT COD_DIV, RAZAO_SOCIAL, CNPJ, UF, IE AS IE_CORRIGIDA,"
                          " COD_CID_IBGE FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV IN ") +
                            p.filiais.sql + s(" ORDER BY COD_DIV"),
                        QVariantList{p.empresa} + p.filiais.values);
    const qsizetype ie = r.requireColumn(s("IE_CORRIGIDA"));
    for (QVariantList &linha : r.rows) {
        QString t = texto(linha[ie]);
        t.remove(u'.').remove(u'-').remove(u'/');
        linha[ie] = t;
    }
    return r;
}

// Rule: the customers ("CLI" + code) and suppliers ("FOR" + code) the month's invoices name,
// and those of the bills and transport documents when those are generated.
RowSet SP_ERP_CONSCLIFORN_EFD_REG150(db::Database &db,
                                     const SP_ERP_CONSCLIFORN_EFD_REG150_Args &args)
{
    const Documentos d = Documentos::de(args);
    std::set<QString> codigos;
    const auto junta = [&](const QString &sql, const QVariantList &valores) {
        QSqlQuery q = db.exec(sql, valores);
        while (q.next())
            if (!texto(q.value(0)).isEmpty())
                codigos.insert(texto(q.value(0)));
    };
    junta(s("SELECT DISTINCT c.COD_PART FROM NF_C100 c WHERE ") + d.condicao() +
              s(" AND COALESCE(c.COD_MOD, '') NOT IN ('02', '2D', '59', '65')"),
          d.valores());
    if (args.PGERA_C500.trimmed() == u"S")
        junta(s("SELECT DISTINCT c.COD_PART FROM NF_C500 c WHERE ") +
                  d.periodo.condicao(s("c."), s("c.DT_ENT")),
              d.valores());
    if (args.PGERA_D100.trimmed() == u"S")
        junta(s("SELECT DISTINCT c.COD_PART FROM NF_D100 c WHERE ") +
                  d.periodo.condicao(s("c."), s("c.DT_A_P")),
              d.valores());
    QVariantList clientes, fornecedores;
    for (const QString &c : codigos) {
        bool ok = false;
        const int n = c.mid(3).toInt(&ok);
        if (ok && c.startsWith(s("CLI")))
            clientes << n;
        else if (ok && c.startsWith(s("FOR")))
            fornecedores << n;
    }
    RowSet r;
    r.columns = s("COD_PART RAZAO_SOCIAL COD_PAIS CNPJ PESSOA_FJ IE COD_IBGE ENDERECO NUMERO"
                  " COMPLEMENTO BAIRRO")
                    .split(u' ');
    const auto le = [&](const QString &sql, const QString &prefixo, const QVariantList &cods) {
        emLotes(cods, [&](const QVariantList &lote) {
            const RowSet x =
                consulta(db, sql + marcadores(lote.size()), QVariantList{d.periodo.empresa} + lote);
            for (QVariantList linha : x.rows) {
                linha[0] = prefixo + texto(linha[0]);
                r.rows.append(linha);
            }
        });
    };
    le(s("SELECT c.COD_CLI, c.RAZAO_SOCIAL, t.COD_PAIS, c.CNPJ, c.PESSOA_FJ, c.IE, t.COD_IBGE,"
         " c.ENDERECO, c.NUMERO, c.COMPLEMENTO, c.BAIRRO FROM TCLIENTES c"
         " LEFT JOIN TCIDADES t ON t.COD_EMP = c.COD_EMP AND t.COD_CID = c.CIDADE"
         " WHERE c.COD_EMP = ? AND c.COD_CLI IN "),
       s("CLI"), clientes);
    le(s("SELECT f.COD_FORN, f.RAZAO_SOCIAL, t.COD_PAIS, f.CNPJ, f.PESSOA, f.IE, t.COD_IBGE,"
         " f.ENDERECO, f.NUMERO, f.COMPLEMENTO, f.BAIRRO FROM TFORNECEDOR f"
         " LEFT JOIN TCIDADES t ON t.COD_EMP = f.COD_EMP AND t.COD_CID = f.CIDADE"
         " WHERE f.COD_EMP = ? AND f.COD_FORN IN "),
       s("FOR"), fornecedores);
    std::sort(r.rows.begin(), r.rows.end(), [](const QVariantList &a, const QVariantList &b) {
        return a[0].toString() < b[0].toString();
    });
    return r;
}

namespace {

// The item codes of the month's documents, and their units as the documents give them.
std::map<QString, QString> itensDoPeriodo(db::Database &db, const Documentos &d)
{
    std::map<QString, QString> itens;
    QSqlQuery q = db.exec(s("SELECT DISTINCT i.COD_ITEM, i.UNID FROM NF_C100 c JOIN NF_C170 i"
                            " ON i.ID_C100 = c.ID_C100 WHERE ") +
                              d.condicao(),
                          d.valores());
    while (q.next())
        if (!texto(q.value(0)).isEmpty())
            itens.emplace(texto(q.value(0)), texto(q.value(1)));
    return itens;
}

// The products of the item codes: by COD_PROD, or by COD_PROD_STRING when the company keys its
// products by an alphanumeric code.
RowSet produtos(db::Database &db, int empresa, const std::map<QString, QString> &itens,
                bool alfanumerico)
{
    QVariantList cods;
    for (const auto &it : itens) {
        bool ok = false;
        const qlonglong n = it.first.toLongLong(&ok);
        if (alfanumerico)
            cods << it.first;
        else if (ok)
            cods << n;
    }
    const QString chave = alfanumerico ? s("COD_PROD_STRING") : s("COD_PROD");
    RowSet r;
    emLotes(cods, [&](const QVariantList &lote) {
        RowSet x = consulta(db,
                            s("SELECT ") + chave +
                                s(" AS COD_ITEM, DESCRICAO, PROCODBAR, UNID, TIPO_ITEM, NBM,"
                                  " EX_NCM AS EX_IPI, COD_GENERO_SPED, ICMS FROM CE_PRODUTOS"
                                  " WHERE COD_EMP = ? AND ") +
                                chave + s(" IN ") + marcadores(lote.size()),
                            QVariantList{empresa} + lote);
        r.columns = x.columns;
        r.rows += x.rows;
    });
    return r;
}

} // namespace

// Rule: the units of the month's items and of their products, with their descriptions.
RowSet SP_ERP_CONSUNID_EFD_REG0190(db::Database &db, const SP_ERP_CONSUNID_EFD_REG0190_Args &args)
{
    const Documentos d = Documentos::de(args);
    const std::map<QString, QString> itens = itensDoPeriodo(db, d);
    std::set<QString> unidades;
    for (const auto &it : itens)
        if (!it.second.isEmpty())
            unidades.insert(it.second);
    const RowSet prod = produtos(db, d.periodo.empresa, itens, false);
    for (qsizetype i = 0; i < prod.size(); ++i)
        if (!texto(prod.value(i, s("UNID"))).isEmpty())
            unidades.insert(texto(prod.value(i, s("UNID"))));
    QVariantList cods;
    for (const QString &u : unidades)
        cods << u;
    std::map<QString, QString> descricoes;
    emLotes(cods, [&](const QVariantList &lote) {
        QSqlQuery q = db.exec(s("SELECT COD_UNID, DESCRICAO FROM CE_UNIDADES WHERE"
                                " COD_EMP = ? AND COD_UNID IN ") +
                                  marcadores(lote.size()),
                              QVariantList{d.periodo.empresa} + lote);
        while (q.next())
            descricoes[texto(q.value(0))] = texto(q.value(1));
    });
    RowSet r;
    r.columns = QStringList{s("UNID"), s("DESCRICAO")};
    for (const QString &u : unidades) {
        const QString desc = descricoes[u];
        r.rows.append({u, desc.isEmpty() ? u : desc});
    }
    return r;
}

// Rule: the month's items with their products' data; an item whose product the register no
// longer has keeps what its document said, as goods for resale ("00").
RowSet SP_ERP_CONSPROD_EFD_REG0200(db::Database &db, const SP_ERP_CONSPROD_EFD_REG0200_Args &args)
{
    const Documentos d = Documentos::de(args);
    const std::map<QString, QString> itens = itensDoPeriodo(db, d);
    const bool alfa = args.PCOD_PROD_STRING.trimmed() == u"S";
    const RowSet prod = produtos(db, d.periodo.empresa, itens, alfa);
    std::map<QString, QVariantList> porCodigo;
    for (const QVariantList &l : prod.rows)
        porCodigo[texto(l.value(0))] = l;
    RowSet r;
    r.columns = s("COD_ITEM DESCRICAO PROCODBAR UNID TIPO_ITEM NBM EX_IPI COD_GENERO_SPED ICMS")
                    .split(u' ');
    for (const auto &it : itens) {
        auto p = porCodigo.find(it.first);
        if (p != porCodigo.end()) {
            QVariantList l = p->second;
            l[r.columns.indexOf(s("NBM"))] = texto(l[r.columns.indexOf(s("NBM"))]).remove(u'.');
            r.rows.append(l);
        } else {
            r.rows.append({it.first, it.first, QVariant(), it.second, s("00"), QVariant(),
                           QVariant(), QVariant(), QVariant()});
        }
    }
    return r;
}

namespace {

// Rule: revenues without contribution are the month's exits with CST 04, 06, 07, 08, 09, or 05
// at rate zero, by situation and account (M400/M800), and by nature of revenue (M410/M810).
RowSet receitas(db::Database &db, const Documentos &d, bool pis, bool porNatureza,
                const QString &cstDetalhe = QString(), const QString &contaDetalhe = QString())
{
    const QString cst = pis ? s("i.CST_PIS") : s("i.CST_COFINS");
    const QString aliq = pis ? s("i.ALIQ_PIS") : s("i.ALIQ_COFINS");
    const QString conta =
        pis ? s("COALESCE(i.COD_CTA_PIS, '')") : s("COALESCE(i.COD_CTA_COFINS, '')");
    QString sql = s("SELECT %1 AS %2, SUM(i.VL_ITEM) AS VR_TOTAL, %3 AS %4")
                      .arg(cst, pis ? s("CST_PIS") : s("CST_COFINS"), conta,
                           pis ? s("COD_CTCONT_PIS") : s("COD_CTCONT_COFINS"));
    if (porNatureza)
        sql += s(", i.NAT_REC AS COD_NAT_REC");
    sql += s(" FROM NF_C100 c JOIN NF_C170 i ON i.ID_C100 = c.ID_C100 WHERE ") + d.condicao() +
           s(" AND c.IND_OPER = '1' AND (%1 IN ('04', '06', '07', '08', '09') OR (%1 = '05'"
             " AND COALESCE(%2, 0) = 0))")
               .arg(cst, aliq);
    QVariantList valores = d.valores();
    if (porNatureza) {
        // the situation and the account are values, never SQL text
        sql += s(" AND %1 = ? AND %2 = ?").arg(cst, conta);
        valores << cstDetalhe.trimmed() << contaDetalhe.trimmed();
        sql += s(" GROUP BY %1, %2, i.NAT_REC ORDER BY i.NAT_REC").arg(cst, conta);
    } else {
        sql += s(" GROUP BY %1, %2 ORDER BY %1, %2").arg(cst, conta);
    }
    return consulta(db, sql, valores);
}

} // namespace

RowSet SP_ERP_CONS_REGM400(db::Database &db, const SP_ERP_CONS_REGM400_Args &args)
{
    return receitas(db, Documentos::de(args), true, false);
}

RowSet SP_ERP_CONS_REGM800(db::Database &db, const SP_ERP_CONS_REGM800_Args &args)
{
    return receitas(db, Documentos::de(args), false, false);
}

RowSet SP_ERP_CONS_REGM410(db::Database &db, const SP_ERP_CONS_REGM410_Args &args)
{
    return receitas(db, Documentos::de(args), true, true, args.PCST, args.PCOD_CTA);
}

RowSet SP_ERP_CONS_REGM810(db::Database &db, const SP_ERP_CONS_REGM810_Args &args)
{
    return receitas(db, Documentos::de(args), false, true, args.PCST, args.PCOD_CTA);
}

std::vector<ContribuicaoPeriodo> ContribuicoesDoPeriodo(db::Database &db, int empresa,
                                                        const QString &filiais, QDate inicio,
                                                        QDate fim, int tipo,
                                                        const QString &incidencia, bool pis)
{
    Documentos d;
    d.periodo.empresa = empresa;
    d.periodo.filiais = db::parseListParameter(filiais, db::ListKind::Integers);
    d.periodo.inicio = inicio;
    d.periodo.fim = fim;
    d.tipo = tipo < 0 || tipo > 3 ? 0 : tipo;
    const QString cst = pis ? s("i.CST_PIS") : s("i.CST_COFINS");
    const QString aliq = pis ? s("i.ALIQ_PIS") : s("i.ALIQ_COFINS");
    const QString sql =
        s("SELECT COALESCE(%1, 0) AS ALIQ, SUM(i.VL_ITEM) AS RECEITA, SUM(COALESCE(%2, 0)) AS BASE,"
          " SUM(COALESCE(%3, 0)) AS VALOR FROM NF_C100 c JOIN NF_C170 i ON i.ID_C100 = c.ID_C100"
          " WHERE ")
            .arg(aliq, pis ? s("i.VL_BC_PIS") : s("i.VL_BC_COFINS"),
                 pis ? s("i.VL_PIS") : s("i.VL_COFINS")) +
        d.condicao() +
        s(" AND c.IND_OPER = '1' AND (%1 IN ('01', '02', '03') OR (%1 = '05'"
          " AND COALESCE(%2, 0) > 0)) GROUP BY COALESCE(%2, 0) ORDER BY 1")
            .arg(cst, aliq);
    const RowSet r = consulta(db, sql, d.valores());
    // basic rates of the two regimes (Laws 10.637/02, 10.833/03 and 9.718/98)
    const double naoCumulativa = pis ? 1.65 : 7.6, cumulativa = pis ? 0.65 : 3.0;
    const QString inc = incidencia.trimmed();
    std::vector<ContribuicaoPeriodo> l;
    for (qsizetype i = 0; i < r.size(); ++i) {
        ContribuicaoPeriodo c;
        c.aliquota = r.value(i, s("ALIQ")).toDouble();
        c.receita = r.value(i, s("RECEITA")).toDouble();
        c.base = r.value(i, s("BASE")).toDouble();
        c.valor = r.value(i, s("VALOR")).toDouble();
        const bool basicaCumulativa = qFuzzyCompare(c.aliquota, cumulativa);
        if (inc == u"2")
            c.codigo = basicaCumulativa ? s("51") : s("52");
        else if (inc == u"3" && basicaCumulativa)
            c.codigo = s("51");
        else
            c.codigo = qFuzzyCompare(c.aliquota, naoCumulativa) ? s("01") : s("02");
        l.push_back(c);
    }
    return l;
}

bool ContribuicaoNaoCumulativa(const QString &codigo)
{
    static const QStringList codigos{s("01"), s("02"), s("03"), s("04"), s("32"), s("71")};
    return codigos.contains(codigo.trimmed());
}

int nivelConta(const QString &codigo)
{
    return 1 + int(codigo.trimmed().count(u'.'));
}

} // namespace tarvo::taxbooks::efd_contribuicoes
