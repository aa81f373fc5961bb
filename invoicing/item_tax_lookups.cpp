#include "invoicing/item_tax_lookups.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/item_tax_situation.h"

#include <QHash>
#include <QSqlQuery>

namespace tarvo::invoicing {

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

void ConsultaPisCofinsProduto(db::Dataset &query, int company, int product)
{
    query.Close();
    query.setSql(QStringLiteral(
        "SELECT COD_PROD, COALESCE(ALIQ_PIS, 0) AS ALIQ_PIS, COALESCE(ALIQ_COFINS, 0) AS"
        " ALIQ_COFINS, COALESCE(CST_PIS, '00') AS CST_PIS, COALESCE(CST_COFINS, '00') AS"
        " CST_COFINS FROM CE_PRODUTOS WHERE COD_EMP = :COD_EMP AND COD_PROD = :COD_PROD"));
    query.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
    query.ParamByName(QStringLiteral("COD_PROD")).SetValue(product);
    query.Open();
}

QString PisCofinsPorFilial(db::Database &db, int company, int branch)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT HAB_PIS_COFINS_POR_FILIAL FROM TDIVISAO"
                                         " WHERE COD_EMP = ? AND COD_DIV = ?"),
                          {company, branch});
    return q.next() ? aparado(q.value(0)) : QStringLiteral("N");
}

void RetornaAliqPisCofinsFilial(db::Dataset &query, int company, const QString &kind, int branch)
{
    query.Close();
    query.setSql(kind.trimmed() == QLatin1String("P")
                     ? QStringLiteral("SELECT COALESCE(ALIQ_PIS, 0) AS ALIQ_PIS FROM TDIVISAO"
                                      " WHERE COD_EMP = :COD_EMP AND COD_DIV = :COD_DIV")
                     : QStringLiteral("SELECT COALESCE(ALIQ_COFINS, 0) AS ALIQ_COFINS FROM"
                                      " TDIVISAO WHERE COD_EMP = :COD_EMP AND COD_DIV = :COD_DIV"));
    query.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
    query.ParamByName(QStringLiteral("COD_DIV")).SetValue(branch);
    query.Open();
}

namespace {

// The tax line's PIS/COFINS and IPI columns, as the lookups below read them (from column 0).
const QString kColunasPisCofins =
    QStringLiteral("ALIQ_PIS, ALIQ_COFINS, CST_PIS, CST_COFINS");
const QString kColunasIpi = QStringLiteral("ALIQ_IPI, CST_IPI, UNID_TRIB, PROCODBAR_TRIB,"
                                           " FATOR_QTD_TRIB, VLR_PAUTA_IPI, COD_ENQUAD_IPI");

PisCofinsProdutoUF pisCofinsDe(const QSqlQuery &q, int from)
{
    PisCofinsProdutoUF p;
    p.aliqPis = q.value(from).toDouble();
    p.aliqCofins = q.value(from + 1).toDouble();
    p.cstPis = aparado(q.value(from + 2));
    p.cstCofins = aparado(q.value(from + 3));
    return p;
}

IpiProdutoUF ipiDe(const QSqlQuery &q, int from)
{
    IpiProdutoUF ipi;
    ipi.aliqIpi = q.value(from).toDouble();
    ipi.cstIpi = aparado(q.value(from + 1));
    ipi.unidTrib = aparado(q.value(from + 2));
    ipi.procodbarTrib = aparado(q.value(from + 3));
    ipi.fatorQtdTrib = ArredondaValor(q.value(from + 4).toDouble(), 3);
    ipi.vlrPautaIpi = ArredondaValor(q.value(from + 5).toDouble(), 4);
    ipi.codEnquadIpi = aparado(q.value(from + 6));
    return ipi;
}

} // namespace

bool ConsultaPisCofinsProdutoUF(db::Database &db, int company, int product, const QString &state,
                                const QString &cfop, double &aliqPis, double &aliqCofins,
                                QString &cstPis, QString &cstCofins)
{
    aliqPis = aliqCofins = 0;
    cstPis.clear();
    cstCofins.clear();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ") + kColunasPisCofins +
            QStringLiteral(" FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ? AND COD_PROD = ? AND"
                           " TRIM(UF) = ? AND TRIM(CFOP) = ?"),
        {company, product, state.trimmed(), cfop.trimmed()});
    if (!q.next())
        return false;
    const PisCofinsProdutoUF p = pisCofinsDe(q, 0);
    aliqPis = p.aliqPis;
    aliqCofins = p.aliqCofins;
    cstPis = p.cstPis;
    cstCofins = p.cstCofins;
    return aliqPis != 0 || aliqCofins != 0;
}

bool ConsultaIPIProdutoUF(db::Database &db, int company, int product, const QString &state,
                          const QString &cfop, IpiProdutoUF &ipi)
{
    ipi = IpiProdutoUF();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ") + kColunasIpi +
            QStringLiteral(" FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ? AND COD_PROD = ? AND"
                           " TRIM(UF) = ? AND TRIM(CFOP) = ?"),
        {company, product, state.trimmed(), cfop.trimmed()});
    if (!q.next())
        return false;
    ipi = ipiDe(q, 0);
    return ipi.aliqIpi > 0;
}

QHash<int, LinhaIpiPisCofinsUF> ConsultaIPIPisCofinsProdutosUF(db::Database &db, int company,
                                                                const QList<int> &products,
                                                                const QString &state,
                                                                const QString &cfop)
{
    QHash<int, LinhaIpiPisCofinsUF> linhas;
    db::forEachSlice(products, [&](const QString &marcas, const QVariantList &codigos) {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT ") + kColunasIpi + QStringLiteral(", ") + kColunasPisCofins +
                QStringLiteral(", COD_PROD FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ? AND"
                               " COD_PROD IN (%1) AND TRIM(UF) = ? AND TRIM(CFOP) = ?")
                    .arg(marcas),
            QVariantList{company} + codigos + QVariantList{state.trimmed(), cfop.trimmed()});
        while (q.next()) {
            const int produto = q.value(11).toInt();
            // The first row, as the lookups of one product take it.
            if (!linhas.contains(produto))
                linhas.insert(produto, {ipiDe(q, 0), pisCofinsDe(q, 7)});
        }
    });
    return linhas;
}

bool CFOPMovimentaEstoque(db::Database &db, int company, const QString &cfop)
{
    return !db.scalar(QStringLiteral("SELECT COD_CFO FROM TCFO WHERE COD_EMP = ?"
                                     " AND TRIM(COD_FISCAL) = ? AND MOV_ESTOQUE = 'S'"),
                      {company, cfop.trimmed()})
                .isNull();
}

bool ValidaLinhaTributariaItemNF(db::Database &db, int company, const QString &cfop,
                                 const QString &product, const QString &state)
{
    QVariant tipo;
    try {
        tipo = emSavepoint(db, [&] {
            return db.scalar(QStringLiteral("SELECT TIPO_INF_FISC FROM CE_PRODUTOS"
                                            " WHERE COD_EMP = ? AND COD_PROD = ?"),
                             {company, product.trimmed().toInt()});
        });
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar informação do produto!"),
                        QStringLiteral("I"));
        return false;
    }
    if (aparado(tipo) != QLatin1String("1"))
        return true;
    bool temLinha = false;
    try {
        temLinha = emSavepoint(db, [&] {
            return !db.scalar(QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS_TRIB"
                                             " WHERE COD_EMP = ? AND TRIM(CFOP) = ?"
                                             " AND TRIM(UF) = ? AND COD_PROD = ?"),
                              {company, cfop.trimmed(), state.trimmed(), product.trimmed().toInt()})
                        .isNull();
        });
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("Erro ao consultar linha tributária do produto ") + product +
                            QStringLiteral("!"),
                        QStringLiteral("I"));
        return false;
    }
    if (!temLinha)
        MensagemSistema(QStringLiteral("Não foi possível encontrar dados do CFOP ") + cfop +
                            QStringLiteral(", com UF ") + state + QStringLiteral(", do item ") +
                            product + QStringLiteral("!\rImpossível vincular o item a NF."),
                        QStringLiteral("I"));
    return temLinha;
}

bool ConsumidorFinal(db::Database &db, int company, int customer, int indFinal,
                     const QString &pessoaFJ, const QString &contribuinteIcms)
{
    QString pessoa = pessoaFJ.trimmed();
    QString contribuinte = contribuinteIcms.trimmed();
    if (customer > 0) {
        try {
            const auto lido = emSavepoint(db, [&] {
                QSqlQuery q =
                    db.exec(QStringLiteral("SELECT PESSOA_FJ, CONTRIBUINTE_ICMS FROM"
                                           " TCLIENTES WHERE ") +
                                db::customerByKey(db),
                            {company, customer});
                if (!q.next())
                    return std::optional<std::pair<QString, QString>>();
                return std::optional(std::pair(aparado(q.value(0)), aparado(q.value(1))));
            });
            if (!lido)
                return false;
            pessoa = lido->first;
            contribuinte = lido->second;
        } catch (const std::exception &e) {
            MensagemSistema(QStringLiteral("ERRO ao pesquisar dados de cliente! Function "
                                           "\"ConsumidorFinal\"\rMsg.Original: ") +
                                db::originalMessage(e),
                            QStringLiteral("E"));
            return false;
        }
    }
    switch (indFinal) {
    case 0:
        return false;
    case 1:
        return true;
    case 2:
        return !(pessoa == QLatin1String("J") && contribuinte == QLatin1String("S"));
    default:
        return true;
    }
}

QString RetornaContaContabilProduto(db::Database &db, int company, int product, const QString &cfop,
                                    const QString &state)
{
    try {
        return emSavepoint(db, [&] {
            const db::RowSet rows =
                PRC_ERP_RETORNA_CONTA_CONTABIL(db, company, product, cfop, state);
            return rows.isEmpty() ? QString()
                                  : aparado(rows.value(0, QStringLiteral("CONTA_CONTABIL")));
        });
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar Conta Contábil para o produto/operação!\r"
                                       "Msg.Original: ") +
                            db::originalMessage(e),
                        QStringLiteral("E"));
        return {};
    }
}

double RetornaFreteUF(db::Database &db, const QString &state)
{
    try {
        return emSavepoint(db, [&] {
            // Upper case too: the states are kept in capitals and callers pass what was typed.
            return ArredondaValor(
                db.scalar(QStringLiteral("SELECT VR_FRETE FROM T_ESTADOS WHERE SIGLA = ?"),
                          {state.trimmed().toUpper()})
                    .toDouble(),
                4);
        });
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao pesquisar valor de frete para a UF do "
                                       "destinatário!\rMsg.Original: ") +
                            db::originalMessage(e),
                        QStringLiteral("E"));
        return 0;
    }
}

std::optional<UnidadeComercial> RetornaUnidadeComercialItemNF(db::Database &db, int company,
                                                              int customer, int product, double qtd,
                                                              double vrUnit)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT UNID, FATOR, TIPO_CALC FROM"
                                         " TCLIENTES_PROD_COM_NFE WHERE COD_EMP = ? AND COD_CLI = ?"
                                         " AND COD_PROD = ? AND COALESCE(FATOR, 0) > 0"),
                          {company, customer, product});
    if (!q.next()) {
        q = db.exec(QStringLiteral("SELECT UNID, FATOR, TIPO_CALC FROM CE_PRODUTOS_COD_BARRAS"
                                   " WHERE COD_EMP = ? AND COD_PROD = ? AND TRIB_NFE = 'S'"
                                   " AND UNID IS NOT NULL AND TRIM(UNID) <> ''"
                                   " AND COALESCE(FATOR, 0) > 0"),
                    {company, product});
        if (!q.next())
            return std::nullopt;
    }
    UnidadeComercial u;
    u.unid = aparado(q.value(0));
    const double fator = q.value(1).toDouble();
    if (aparado(q.value(2)) == QLatin1String("M")) {
        u.qtd = qtd * fator;
        u.vrUnit = vrUnit / fator;
    } else {
        u.qtd = qtd / fator;
        u.vrUnit = vrUnit * fator;
    }
    return u;
}

void GravaUnidadeComercialItemNF(db::Database &db, const db::Dataset &header,
                                 const db::Dataset &item, int codLanc)
{
    const auto campo = [](const db::Dataset &d, const char *name) -> const db::Field & {
        return d.FieldByName(QLatin1String(name));
    };
    const std::optional<UnidadeComercial> u = RetornaUnidadeComercialItemNF(
        db, campo(item, "COD_EMP").AsInteger(), campo(header, "COD_CLI").AsInteger(),
        campo(item, "PRODUTO").AsString().trimmed().toInt(), campo(item, "QTD").AsFloat(),
        campo(item, "VR_UNIT").AsFloat());
    if (u)
        InsereInfComercialItemNF(db, item, codLanc, u->qtd, u->vrUnit, u->unid);
}

void InsereInfComercialItemNF(db::Database &db, const db::Dataset &item, int codLanc,
                              const QVariant &qtd, const QVariant &vrUnit, const QString &unid)
{
    const auto campo = [&](const char *name) -> const db::Field & {
        return item.FieldByName(QLatin1String(name));
    };
    InsereInfComercialItemNF(db, campo("COD_EMP").AsInteger(), campo("COD_DIV").AsInteger(),
                             codLanc, campo("ITEM").AsInteger(),
                             campo("PRODUTO").AsString().trimmed().toInt(), qtd, vrUnit, unid);
}

void InsereInfComercialItemNF(db::Database &db, int company, int branch, int codLanc, int item,
                              int product, const QVariant &qtd, const QVariant &vrUnit,
                              const QString &unid)
{
    const auto decimal = [](const QVariant &v, int scale) {
        return v.isNull() ? std::nullopt
                          : std::optional<double>(ArredondaValor(v.toDouble(), scale));
    };
    PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM(db, {.PCOD_EMP = company,
                                             .PCOD_DIV = branch,
                                             .PCOD_LANC = codLanc,
                                             .PCOD_PROD = product,
                                             .PITEM = item,
                                             .PUNID = unid,
                                             .PVR_UNIT = decimal(vrUnit, 10),
                                             .PQTD = decimal(qtd, 3)});
}

void GravaEnderecoPedidoNF(db::Database &db, int company, int branch, int order, int codLanc,
                           int customer, const QString &addressKind, bool lancamentoNovo)
{
    try {
        emSavepoint(db, [&] {
            PRC_ERP_INSERE_ENDERECO_NF(db, {.PCOD_EMP = company,
                                            .PCOD_DIV = branch,
                                            .PCOD_PED = order,
                                            .PCOD_LANC = codLanc,
                                            .PCOD_CLI = customer,
                                            .PTIPO_END = addressKind,
                                            .PLANC_NOVO = lancamentoNovo});
            return true;
        });
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("Erro ao gravar endereço para lançamento da Nota Fiscal."),
                        QStringLiteral("E"));
    }
}

QString RetornaObsFiscalCliente(db::Database &db, int company, int customer)
{
    const QString obs = aparado(db.scalar(
        QStringLiteral("SELECT OBS_FISCAL FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
        {company, customer}));
    return obs.isEmpty() ? QString() : obs + QLatin1Char(' ');
}

void ConsultaEstoqueFiscalFiliais(db::Database &db, db::Dataset &query, int company,
                                  QList<int> *branches)
{
    // One plain read per table, turned into one column per branch here rather than in the SQL.
    QList<int> filiais;
    QSqlQuery f =
        db.exec(QStringLiteral("SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"),
                {company});
    while (f.next())
        filiais.append(f.value(0).toInt());

    QHash<int, QHash<int, QVariant>> estoques; // product -> branch -> stock
    QSqlQuery e = db.exec(QStringLiteral("SELECT COD_PROD, COD_FIL, ESTOQUE FROM"
                                         " CE_ESTOQUE_FILIAL_FISCAL WHERE COD_EMP = ?"),
                          {company});
    while (e.next())
        estoques[e.value(0).toInt()].insert(e.value(1).toInt(), e.value(2));

    if (query.Active())
        query.Close();
    query.clearFields();
    query.clearFieldDefs();
    query.addFieldDef(QStringLiteral("COD_EMP"), db::FieldType::Integer);
    query.addFieldDef(QStringLiteral("COD_PROD"), db::FieldType::Integer);
    query.addFieldDef(QStringLiteral("DESCRICAO"), db::FieldType::String, 60);
    query.addFieldDef(QStringLiteral("ESTOQUE"), db::FieldType::Numeric, 0, false, 3);
    for (int b : filiais)
        query.addFieldDef(QStringLiteral("ESTOQ_FILIAL_%1").arg(b), db::FieldType::Numeric, 0,
                          false, 3);
    query.addFieldDef(QStringLiteral("UNID"), db::FieldType::String, 5);
    query.addFieldDef(QStringLiteral("COD_SET"), db::FieldType::Integer);
    query.addFieldDef(QStringLiteral("DESC_SETOR"), db::FieldType::String, 40);
    query.addFieldDef(QStringLiteral("SETOR_ABREV"), db::FieldType::String, 3);
    query.CreateDataSet();

    QSqlQuery p =
        db.exec(QStringLiteral("SELECT P.COD_EMP, P.COD_PROD, P.DESCRICAO, P.EST_FISCAL, P.UNID,"
                               " P.COD_SET, S.DESCRICAO, S.SETOR_ABREV FROM CE_PRODUTOS P"
                               " LEFT JOIN CE_SETORESTOQUE S ON (S.COD_EMP = P.COD_EMP"
                               " AND S.COD_SET = P.COD_SET)"
                               " WHERE P.COD_EMP = ? ORDER BY P.DESCRICAO") +
                    db::textCollationClause(db.engine()) + QStringLiteral(", P.COD_PROD"),
                {company});
    const auto grava = [&](const QString &name, const QVariant &value) {
        query.FieldByName(name).SetValue(value);
    };
    while (p.next()) {
        const int produto = p.value(1).toInt();
        query.Append();
        grava(QStringLiteral("COD_EMP"), p.value(0));
        grava(QStringLiteral("COD_PROD"), produto);
        grava(QStringLiteral("DESCRICAO"), p.value(2));
        grava(QStringLiteral("ESTOQUE"), p.value(3));
        const QHash<int, QVariant> doProduto = estoques.value(produto);
        for (int b : filiais)
            grava(QStringLiteral("ESTOQ_FILIAL_%1").arg(b), doProduto.value(b));
        grava(QStringLiteral("UNID"), p.value(4));
        grava(QStringLiteral("COD_SET"), p.value(5));
        grava(QStringLiteral("DESC_SETOR"), p.value(6));
        grava(QStringLiteral("SETOR_ABREV"), p.value(7));
        query.Post();
    }
    query.First();
    if (branches)
        *branches = filiais;
}

} // namespace tarvo::invoicing
