#include "stock/tdm_est.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "stock/stock_routines.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include <functional>
#include <optional>

namespace tarvo::stock {

namespace {

const QString companyParameter = QStringLiteral("EMPRESA_ATUAL");

using db::currentCompany;

int currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

void scopeToCompany(db::Dataset &dataset)
{
    dataset.BeforeOpen = [](db::Dataset &d) {
        if (db::Param *company = d.FindParam(companyParameter))
            company->SetValue(currentCompany());
    };
}

// PESO_LIQ × ESTOQUE of the same row; null when either is.
void weightInKilos(db::Dataset &d)
{
    const db::Field &net = d.FieldByName(QStringLiteral("PESO_LIQ"));
    const db::Field &stock = d.FieldByName(QStringLiteral("ESTOQUE"));
    db::Field &kilos = d.FieldByName(QStringLiteral("PESO_KG"));
    if (net.IsNull() || stock.IsNull())
        kilos.Clear();
    else
        kilos.SetAsFloat(net.AsFloat() * stock.AsFloat());
}

// Registers write back by the current company and their key, the values as read.
void writeBack(db::Dataset &dataset, const QString &table, const QString &keyColumn)
{
    const auto keyOf = [keyColumn](db::Dataset &d) {
        return app::RecordKey{{QStringLiteral("COD_EMP"), currentCompany()},
                              {keyColumn, d.FieldByName(keyColumn).OldValue()}};
    };
    dataset.BeforePost = [table, keyOf](db::Dataset &d) {
        db::Database &db = *d.database();
        if (d.State() == db::DatasetState::Insert)
            app::InsereRegistroSQL(d, db, table);
        else
            app::AtualizaRegistroSQL(d, db, table, keyOf(d));
    };
    dataset.BeforeDelete = [table, keyOf](db::Dataset &d) {
        app::ExcluiRegistroSQL(*d.database(), table, keyOf(d));
    };
}

void fillFromRows(db::Dataset &dataset, const db::RowSet &rows)
{
    dataset.Close();
    dataset.clearFields();
    dataset.clearFieldDefs();
    for (const QString &column : rows.columns)
        dataset.addFieldDef(column, db::FieldType::String);
    // Types follow the values: numbers stay numbers.
    if (!rows.isEmpty()) {
        dataset.clearFieldDefs();
        for (qsizetype c = 0; c < rows.columns.size(); ++c) {
            const QVariant &v = rows.rows.first().value(c);
            db::FieldType type = db::FieldType::String;
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                type = db::FieldType::LargeInt;
            else if (v.typeId() == QMetaType::Double)
                type = db::FieldType::Float;
            dataset.addFieldDef(rows.columns[c], type);
        }
    }
    dataset.CreateDataSet();
    for (const QVariantList &row : rows.rows) {
        dataset.Append();
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            dataset.Fields(int(c)).SetValue(row.value(c));
        dataset.Post();
    }
    dataset.First();
}

void named(db::Dataset &d, const char *name, const char *sql)
{
    d.setName(QString::fromUtf8(name));
    if (sql)
        d.setSql(QString::fromUtf8(sql));
}

// A register listed by its description ("… ORDER BY DESCRICAO"), as a person reads it.
void byDescription(db::Engine engine, db::Dataset &d, const char *name, const char *sql)
{
    d.setName(QString::fromUtf8(name));
    d.setSql(QString::fromUtf8(sql) + db::textCollationClause(engine));
}

} // namespace

// Names read for calculated fields, one query per distinct key until cleared.
struct Tdm_est::NameCache {
    QHash<QString, QVariantList> rows;

    QVariantList row(db::Database &db, const QString &key, const QString &sql,
                     const QVariantList &params, int columns)
    {
        const auto found = rows.constFind(key);
        if (found != rows.constEnd())
            return *found;
        QVariantList values(columns);
        QSqlQuery q = db.exec(sql, params);
        if (q.next())
            for (int c = 0; c < columns; ++c)
                values[c] = q.value(c);
        rows.insert(key, values);
        return values;
    }

    // The same, for a name a lookup function reads.
    QVariant name(const QString &key, const std::function<QVariant()> &read)
    {
        const auto found = rows.constFind(key);
        if (found != rows.constEnd())
            return found->value(0);
        const QVariant value = read();
        rows.insert(key, {value});
        return value;
    }
};

Tdm_est::Tdm_est(db::Database &connection) : db_(&connection), names_(std::make_unique<NameCache>())
{
    makeDatasets();
    makeEntryDatasets();
    makeKitDatasets();
}

Tdm_est::~Tdm_est() = default;

void Tdm_est::makeDatasets()
{
    makeRegisterDatasets();
    makeProductDatasets();
    makeBranchStockDatasets();
    makeLotDatasets();
    makeMemoryDatasets();
}

void Tdm_est::makeRegisterDatasets()
{
    // --- Registers.
    named(tbgrupos, "tbgrupos",
          "SELECT * FROM CE_GRUPOS WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_GRUPO");
    named(tbclasse, "tbclasse",
          "SELECT * FROM CE_CLASSES WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_CLASSES");
    named(tbFabric, "tbFabric",
          "SELECT * FROM CE_FABRICANTE WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_FABRIC");
    named(tbLocal, "tbLocal",
          "SELECT * FROM CE_LOCAL WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_LOCAL");
    named(tbSetorEstoque, "tbSetorEstoque",
          "SELECT * FROM CE_SETORESTOQUE WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_SET");
    writeBack(tbgrupos, QStringLiteral("CE_GRUPOS"), QStringLiteral("COD_GRUPO"));
    writeBack(tbclasse, QStringLiteral("CE_CLASSES"), QStringLiteral("COD_CLASSES"));
    writeBack(tbFabric, QStringLiteral("CE_FABRICANTE"), QStringLiteral("COD_FABRIC"));
    writeBack(tbLocal, QStringLiteral("CE_LOCAL"), QStringLiteral("COD_LOCAL"));
    writeBack(tbSetorEstoque, QStringLiteral("CE_SETORESTOQUE"), QStringLiteral("COD_SET"));
    for (db::Dataset *d : {&tbgrupos, &tbclasse, &tbFabric, &tbLocal, &tbSetorEstoque})
        scopeToCompany(*d);
    named(tbmarcas, "tbmarcas",
          "SELECT * FROM CE_MARCAS WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_MARCAS");
    named(tbUnid, "tbUnid",
          "SELECT * FROM CE_UNIDADES WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_UNID");
    writeBack(tbmarcas, QStringLiteral("CE_MARCAS"), QStringLiteral("COD_MARCAS"));
    writeBack(tbUnid, QStringLiteral("CE_UNIDADES"), QStringLiteral("COD_UNID"));
    scopeToCompany(tbmarcas);
    scopeToCompany(tbUnid);
    byDescription(db_->engine(), tbTipos, "tbTipos",
                  "SELECT * FROM CE_TIPOS WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO");
    byDescription(db_->engine(), tbEmbalagem, "tbEmbalagem",
                  "SELECT * FROM CE_EMBALAGEM WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO");
    writeBack(tbTipos, QStringLiteral("CE_TIPOS"), QStringLiteral("COD_TIPO"));
    writeBack(tbEmbalagem, QStringLiteral("CE_EMBALAGEM"), QStringLiteral("COD_EMB"));
    scopeToCompany(tbTipos);
    scopeToCompany(tbEmbalagem);
}

void Tdm_est::makeProductDatasets()
{
    // --- Products.
    named(tbProd, "tbProd",
          "SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_PROD");
    // The sector look-up reads the register, which opens with the products when it is closed.
    tbProd.BeforeOpen = [this](db::Dataset &d) {
        if (db::Param *company = d.FindParam(companyParameter))
            company->SetValue(currentCompany());
        if (!tbSetorEstoque.Active())
            tbSetorEstoque.Open();
    };
    tbProd.addField(QStringLiteral("PESO_KG"), db::FieldType::Float, db::FieldKind::Calculated);
    tbProd.addLookupField(QStringLiteral("SETOR_ABREV"), db::FieldType::String, 3,
                          QStringLiteral("COD_SET"), tbSetorEstoque, QStringLiteral("COD_SET"),
                          QStringLiteral("SETOR_ABREV"));
    tbProd.OnCalcFields = weightInKilos;
    tbProd.BeforePost = [](db::Dataset &d) {
        db::Database &db = *d.database();
        if (d.State() == db::DatasetState::Insert) {
            app::InsereRegistroSQL(d, db, QStringLiteral("CE_PRODUTOS"));
            return;
        }
        app::AtualizaRegistroSQL(
            d, db, QStringLiteral("CE_PRODUTOS"),
            {{QStringLiteral("COD_EMP"), d.FieldByName(QStringLiteral("COD_EMP")).OldValue()},
             {QStringLiteral("COD_PROD"), d.FieldByName(QStringLiteral("COD_PROD")).OldValue()}});
    };
    tbProd.BeforeDelete = [](db::Dataset &d) {
        app::ExcluiRegistroSQL(
            *d.database(), QStringLiteral("CE_PRODUTOS"),
            {{QStringLiteral("COD_EMP"), d.FieldByName(QStringLiteral("COD_EMP")).OldValue()},
             {QStringLiteral("COD_PROD"), d.FieldByName(QStringLiteral("COD_PROD")).OldValue()}});
    };
    tbProd.AfterScroll = [this](db::Dataset &d) {
        if (Connection().inTransaction() || d.State() != db::DatasetState::Browse || d.IsEmpty())
            return;
        followBranchStock(d.FieldByName(QStringLiteral("COD_PROD")).AsInteger());
    };

    named(adodtsProdutos, "adodtsProdutos",
          "SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_PROD");
    scopeToCompany(adodtsProdutos);
    adodtsProdutos.setUpdateTable(QStringLiteral("CE_PRODUTOS"));
    adodtsProdutos.addField(QStringLiteral("PESO_KG"), db::FieldType::Float,
                            db::FieldKind::Calculated);
    adodtsProdutos.OnCalcFields = weightInKilos;
    adodtsProdutos.AfterScroll = [this](db::Dataset &d) {
        if (d.State() != db::DatasetState::Browse || d.IsEmpty())
            return;
        adodtsConsEstoqFil.Close();
        adodtsConsEstoqFil.ParamByName(QStringLiteral("pcod_emp")).SetValue(currentCompany());
        adodtsConsEstoqFil.ParamByName(QStringLiteral("pCOD_PROD"))
            .SetValue(d.FieldByName(QStringLiteral("COD_PROD")).AsInteger());
        adodtsConsEstoqFil.Open();
    };

    byDescription(db_->engine(), adodtsLckClasse, "adodtsLckClasse",
                  "SELECT * FROM CE_CLASSES WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO");
    byDescription(db_->engine(), adodtsLckFabricante, "adodtsLckFabricante",
                  "SELECT * FROM CE_FABRICANTE WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO");
    byDescription(db_->engine(), adodtsLckMercadoria, "adodtsLckMercadoria",
                  "SELECT * FROM CE_GRUPOS WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO");
    for (db::Dataset *d : {&adodtsLckClasse, &adodtsLckFabricante, &adodtsLckMercadoria})
        scopeToCompany(*d);
}

void Tdm_est::makeBranchStockDatasets()
{
    // --- Stock per branch: one query, the branch name joined in.
    named(
        adodtsConsEstoqFil, "adodtsConsEstoqFil",
        "SELECT E.COD_EMP, E.COD_FIL, E.COD_PROD, "
        "'00' || CAST(E.COD_FIL AS VARCHAR(10)) || '-' || COALESCE(D.RAZAO_SOCIAL, '') AS FILIAL, "
        // EST_FISCAL: the fiscal stock net of reservations, as VW_ERP_ESTOQUE_EMPENHO_FISCAL.
        "E.ESTOQUE, COALESCE(E.EST_FISCAL, 0) - COALESCE(E.QTD_EMPENHO, 0) AS EST_FISCAL, "
        "E.QTD_EMPENHO, P.PESO_LIQ, "
        "PF.VR_COMPRA, PF.LUCRO, PF.VR_VENDA, PF.INATV_FIL, PF.SITUACAO "
        "FROM CE_ESTOQUEFILIAL E "
        "JOIN CE_PRODUTOS P ON P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD "
        "LEFT JOIN TDIVISAO D ON D.COD_EMP = E.COD_EMP AND D.COD_DIV = E.COD_FIL "
        "LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = E.COD_EMP AND PF.COD_FIL = E.COD_FIL "
        "AND PF.COD_PROD = E.COD_PROD "
        // "+E.COD_FIL": read by the product, not every branch row of the company in key order.
        "WHERE E.COD_EMP = :pcod_emp AND E.COD_PROD = :pCOD_PROD ORDER BY +E.COD_FIL");
    adodtsConsEstoqFil.addField(QStringLiteral("PESO_KG"), db::FieldType::Float,
                                db::FieldKind::Calculated);
    adodtsConsEstoqFil.OnCalcFields = weightInKilos;

    named(adoqryEmpenhoVda, "adoqryEmpenhoVda", nullptr);
    named(cliConPro, "cliConPro", nullptr);
    named(adoprcEstoqueFilialVisUsuarioRows, "adoprcEstoqueFilialVisUsuario", nullptr);
    named(adoqryRetornaEstoqueProd, "adoqryRetornaEstoqueProd", nullptr);
}

void Tdm_est::makeLotDatasets()
{
    // --- Lots with validity.
    named(adodtsValidade, "adodtsValidade",
          "SELECT * FROM CE_LOTEVALIDADE WHERE COD_EMP = :EMPRESA_ATUAL "
          "ORDER BY COD_PROD, DT_VALIDADE, ID_LOTEVALIDADE");
    scopeToCompany(adodtsValidade);
    adodtsValidade.setUpdateTable(QStringLiteral("CE_LOTEVALIDADE"));
    adodtsValidade.addField(QStringLiteral("DESC_TIPO_INCLUSAO"), db::FieldType::String,
                            db::FieldKind::Calculated, 20);
    adodtsValidade.OnCalcFields = [](db::Dataset &d) {
        const db::Field &kind = d.FieldByName(QStringLiteral("TIPO_INCLUSAO"));
        QString text;
        if (!kind.IsNull()) {
            switch (kind.AsInteger()) {
            case 0:
                text = QStringLiteral("0 - Manual");
                break;
            case 1:
                text = QStringLiteral("1 - Lanc. Entrada");
                break;
            case 2:
                text = QStringLiteral("2 - Lanc. XML");
                break;
            default:
                break;
            }
        }
        d.FieldByName(QStringLiteral("DESC_TIPO_INCLUSAO")).SetAsString(text);
    };

    named(adodtsTmpValidade, "adodtsTmpValidade",
          "SELECT * FROM CE_LOTEVALIDADE WHERE COD_EMP = :EMPRESA_ATUAL AND LANC = :LANC "
          "ORDER BY ID_LOTEVALIDADE");
    scopeToCompany(adodtsTmpValidade);
    adodtsTmpValidade.setUpdateTable(QStringLiteral("CE_LOTEVALIDADE"));
    adodtsTmpValidade.BeforePost = [this](db::Dataset &d) {
        if (d.State() != db::DatasetState::Edit && d.State() != db::DatasetState::Insert)
            return;
        // The workstation's date, as the window shows it.
        const QDate today = QDate::currentDate();
        const QDate made = d.FieldByName(QStringLiteral("DT_FABRICACAO")).AsDate();
        const QDate valid = d.FieldByName(QStringLiteral("DT_VALIDADE")).AsDate();
        const auto refuse = [this](const QString &message) {
            MensagemSistema(message, QStringLiteral("E"));
            if (FocaGridValidade)
                FocaGridValidade();
            db::Abort();
        };
        if (made.isValid() && made > today)
            refuse(QStringLiteral("Data de Fabricação maior que data atual! "));
        if (valid.isValid() && valid < today)
            refuse(QStringLiteral("Data de Validade menor que data atual! "));
        if (made.isValid() && valid.isValid() && made > valid)
            refuse(QStringLiteral("Data de Validade menor que Data de Fabricação! "));
    };

    named(adodtsPedItemLotVal, "adodtsPedItemLotVal",
          "SELECT * FROM PV_PED_ITEM_LOTVAL WHERE COD_EMP = :EMPRESA_ATUAL AND COD_PED = :COD_PED "
          "ORDER BY ITEM, NUM_LOTE");
    scopeToCompany(adodtsPedItemLotVal);
    adodtsPedItemLotVal.setUpdateTable(QStringLiteral("PV_PED_ITEM_LOTVAL"));
}

void Tdm_est::makeMemoryDatasets()
{
    // --- In memory.
    named(cdsInv, "cdsInv", nullptr);
    cdsInv.BeforePost = [](db::Dataset &d) {
        if (d.State() != db::DatasetState::Edit)
            return;
        double total = 0;
        for (int i = 4; i < d.FieldCount(); ++i) {
            if (d.Fields(i).Kind() != db::FieldKind::Data)
                continue;
            total = ArredondaValor(total + d.Fields(i).AsFloat(), 3);
        }
        d.FieldByName(QStringLiteral("Estoque")).SetAsFloat(total);
    };
    named(cdsPedido, "cdsPedido", nullptr);
    named(cdsItens, "cdsItens", nullptr);
    named(cdsItensDevol, "cdsItensDevol", nullptr);
    cdsItensDevol.BeforePost = [](db::Dataset &d) {
        if (d.State() != db::DatasetState::Edit)
            return;
        const double returned = d.FieldByName(QStringLiteral("QtdDevol")).AsFloat();
        if (returned > d.FieldByName(QStringLiteral("Qtd")).AsFloat()) {
            MensagemSistema(QStringLiteral("Qtd. Devolvida não pode ser maior que a Qtd. Faturada"),
                            QStringLiteral("I"));
            db::Abort();
        }
        d.FieldByName(QStringLiteral("Vr_Total"))
            .SetAsFloat(returned * d.FieldByName(QStringLiteral("Vr_Unit")).AsFloat());
    };

    named(adoqrySelect, "adoqrySelect", nullptr);
    named(adoqryUpdate, "adoqryUpdate", nullptr);
    named(adoqryDelete, "adoqryDelete", nullptr);
    named(adoqryInsert, "adoqryInsert", nullptr);

    named(adodtsTransacaoAvulsaEstoque, "adodtsTransacaoAvulsaEstoque", nullptr);
    adodtsTransacaoAvulsaEstoque.setUpdateTable(QStringLiteral("CE_TRANSACAO_AVULSA"));
    named(adodtsTransacaoAvulsaEstoqueItem, "adodtsTransacaoAvulsaEstoqueItem", nullptr);
    adodtsTransacaoAvulsaEstoqueItem.setUpdateTable(QStringLiteral("CE_TRANSACAO_AVULSA_ITEM"));
    adodtsTransacaoAvulsaEstoqueItem.SetCachedUpdates(true);
}

void Tdm_est::makeEntryDatasets()
{
    tbMovim.setName(QStringLiteral("tbMovim"));
    tbMovim.setSql(
        QStringLiteral("SELECT * FROM CE_MOVIM WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY LANC"));
    tbMovim.BeforeOpen = [this](db::Dataset &d) {
        if (db::Param *company = d.FindParam(companyParameter))
            company->SetValue(currentCompany());
        names_->rows.clear();
    };
    tbMovim.addField(QStringLiteral("FORNEC"), db::FieldType::String, db::FieldKind::Calculated,
                     30);
    tbMovim.addField(QStringLiteral("DESC_CFO"), db::FieldType::String, db::FieldKind::Calculated,
                     40);
    tbMovim.addField(QStringLiteral("CNPJ_FORN"), db::FieldType::String, db::FieldKind::Calculated,
                     14);
    // A movement is edited in memory and reaches the database only through its save, so a
    // cancel, a close or a refused alteration writes nothing.
    tbMovim.OnCalcFields = [this](db::Dataset &d) {
        db::Database &db = Connection();
        if (db.inTransaction())
            return;
        const int company = d.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
        const QVariant code = d.FieldByName(QStringLiteral("COD_FORN")).Value();
        // The counterpart of the entry's own company (the code alone could name another's), by
        // its code's index, the company an expression: never analysed, the register's indexes
        // led by the company tie with its key and the cities' or sellers' would be read whole.
        try {
            const bool customer =
                d.FieldByName(QStringLiteral("FLAG")).AsString().trimmed() == QLatin1String("C");
            const QVariantList who =
                customer ? names_->row(db, QStringLiteral("C:%1:%2").arg(company).arg(code.toInt()),
                                       QStringLiteral("SELECT NOME_FANTASIA, CNPJ FROM TCLIENTES"
                                                      " WHERE ") +
                                           db::customerByKey(db),
                                       {company, code}, 2)
                         : names_->row(db, QStringLiteral("F:%1:%2").arg(company).arg(code.toInt()),
                                       QStringLiteral("SELECT FANTASIA, CNPJ FROM TFORNECEDOR"
                                                      " WHERE ") +
                                           db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                                           QStringLiteral(" = ? AND COD_FORN = ?"),
                                       {company, code}, 2);
            d.FieldByName(QStringLiteral("FORNEC")).SetValue(who.value(0));
            d.FieldByName(QStringLiteral("CNPJ_FORN")).SetValue(who.value(1));
        } catch (const std::exception &) {
            MensagemSistema(QStringLiteral("BANCO : Erro ao selecionar Cliente/Fornecedor"),
                            QStringLiteral("I"));
        }
        try {
            const QString cfop = d.FieldByName(QStringLiteral("CFOP")).AsString().trimmed();
            const QVariantList operation =
                cfop.isEmpty()
                    ? names_->row(db, QStringLiteral("CFO:%1:").arg(company),
                                  QStringLiteral("SELECT DESCRICAO FROM TCFO WHERE COD_EMP = ? "
                                                 "ORDER BY COD_CFO LIMIT 1"),
                                  {company}, 1)
                    : names_->row(db, QStringLiteral("CFO:%1:%2").arg(company).arg(cfop),
                                  QStringLiteral("SELECT DESCRICAO FROM TCFO WHERE COD_EMP = ? "
                                                 "AND COD_FISCAL = ? ORDER BY COD_CFO LIMIT 1"),
                                  {company, cfop}, 1);
            d.FieldByName(QStringLiteral("DESC_CFO")).SetValue(operation.value(0));
        } catch (const std::exception &) {
            MensagemSistema(QStringLiteral("BANCO : Erro ao selecionar CFO"), QStringLiteral("I"));
        }
    };

    tbmvitem.setName(QStringLiteral("tbmvitem"));
    tbmvitem.setSql(QStringLiteral("SELECT * FROM CE_MOVIM_ITEM WHERE COD_EMP = :COD_EMP AND "
                                   "LANC = :LANC ORDER BY ITEM"));
    tbmvitem.SetMasterSource(&tbMovim, QStringLiteral("COD_EMP;LANC"));
    tbmvitem.addField(QStringLiteral("DESCRICAO"), db::FieldType::String, db::FieldKind::Calculated,
                      40);
    tbmvitem.OnCalcFields = [this](db::Dataset &d) {
        db::Database &db = Connection();
        if (db.inTransaction())
            return;
        const int company = d.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
        bool ok = false;
        const int product =
            d.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt(&ok);
        if (!ok)
            return;
        const QVariant name =
            names_->name(QStringLiteral("P:%1:%2").arg(company).arg(product), [&db, company, product] {
                const std::optional<QString> descricao = app::DescricaoProduto(db, company, product);
                return descricao ? QVariant(*descricao) : QVariant();
            });
        d.FieldByName(QStringLiteral("DESCRICAO")).SetValue(name);
    };

    // The fiscal observations of the movement's items, in memory like the items (what the
    // clerk keys for one item stays while another is current); it shows the current item's.
    tbOBSFiscal.setName(QStringLiteral("tbOBSFiscal"));
    for (const char *key : {"COD_EMP", "LANC", "ITEM", "COD_PROD"})
        tbOBSFiscal.addFieldDef(QString::fromLatin1(key), db::FieldType::Integer);
    for (const char *value : {"BC_ST", "VL_ST", "VL_IPI", "VL_BC_ICMS", "ALIQ_ICMS", "VL_ICMS"})
        tbOBSFiscal.addFieldDef(QString::fromLatin1(value), db::FieldType::Numeric, 0, false, 2);
    tbOBSFiscal.SetMasterSource(&tbmvitem, QStringLiteral("COD_EMP;LANC;ITEM;PRODUTO"),
                                QStringLiteral("COD_EMP;LANC;ITEM;COD_PROD"));

    named(cdsTempExcluirMovItem, "cdsTempExcluirMovItem", nullptr);
    cdsTempExcluirMovItem.addFieldDef(QStringLiteral("COD_EMP"), db::FieldType::Integer);
    cdsTempExcluirMovItem.addFieldDef(QStringLiteral("LANC"), db::FieldType::Integer);
    cdsTempExcluirMovItem.addFieldDef(QStringLiteral("PRODUTO"), db::FieldType::String, 25);

    // The movement as stored, read by the save before it reverses what the movement did.
    named(adoqryEstornoMestre, "adoqryEstornoMestre",
          "SELECT * FROM CE_MOVIM WHERE COD_EMP = :COD_EMP AND COD_DIV = :COD_DIV AND "
          "LANC = :LANC");
    named(adoqryEstornoItem, "adoqryEstornoItem",
          "SELECT * FROM CE_MOVIM_ITEM WHERE COD_EMP = :COD_EMP AND LANC = :LANC ORDER BY ITEM");
}

QVariant Tdm_est::productColumn(int company, int product, const QString &column)
{
    // The column is one of the fixed names of the callers below.
    return names_
        ->row(Connection(), QStringLiteral("P%1:%2:%3").arg(column).arg(company).arg(product),
              QStringLiteral("SELECT %1 FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?")
                  .arg(column),
              {company, product}, 1)
        .value(0);
}

void Tdm_est::makeKitDatasets()
{
    adodtsArvoreProdutosMestre.setName(QStringLiteral("adodtsArvoreProdutosMestre"));
    adodtsArvoreProdutosMestre.setSql(QStringLiteral(
        "SELECT DISTINCT A.COD_EMP, A.COD_PROD, P.DESCRICAO AS MESTRE_DESCRICAO, A.ENVIA_PDV "
        "FROM CE_ARVOREPRODUTOS A LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND "
        "P.COD_PROD = A.COD_PROD WHERE A.COD_EMP = :EMPRESA_ATUAL ORDER BY A.COD_PROD"));
    scopeToCompany(adodtsArvoreProdutosMestre);
    adodtsArvoreProdutosMestre.addField(QStringLiteral("CALC_DESCRICAO"), db::FieldType::String,
                                        db::FieldKind::Calculated, 60);
    adodtsArvoreProdutosMestre.OnCalcFields = [this](db::Dataset &d) {
        const int product = d.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
        if (product != 0)
            d.FieldByName(QStringLiteral("CALC_DESCRICAO"))
                .SetValue(productColumn(d.FieldByName(QStringLiteral("COD_EMP")).AsInteger(),
                                        product, QStringLiteral("DESCRICAO")));
    };

    db::Dataset &parts = adodtsArvoreProdutos;
    parts.setName(QStringLiteral("adodtsArvoreProdutos"));
    parts.setSql(QStringLiteral("SELECT * FROM CE_ARVOREPRODUTOS WHERE COD_EMP = :PCOD_EMP AND "
                                "COD_PROD = :PCOD_PROD ORDER BY COD_COMPONENTE"));
    parts.setUpdateTable(QStringLiteral("CE_ARVOREPRODUTOS"));
    parts.addField(QStringLiteral("CALC_DESCRICAO"), db::FieldType::String,
                   db::FieldKind::Calculated, 60);
    parts.addField(QStringLiteral("CALC_UNID"), db::FieldType::String, db::FieldKind::Calculated,
                   5);
    parts.addField(QStringLiteral("CALC_VR_VENDA"), db::FieldType::Float,
                   db::FieldKind::Calculated);
    parts.addField(QStringLiteral("CALC_VR_TOTAL"), db::FieldType::Float,
                   db::FieldKind::Calculated);
    const auto salePrice = [](db::Dataset &d) {
        return ArredondaValor((d.FieldByName(QStringLiteral("REAJUSTE")).AsFloat() / 100 + 1) *
                                  d.FieldByName(QStringLiteral("VR_COMPRA")).AsFloat(),
                              2);
    };
    parts.OnCalcFields = [this, salePrice](db::Dataset &d) {
        const int component = d.FieldByName(QStringLiteral("COD_COMPONENTE")).AsInteger();
        if (component == 0)
            return;
        const int company = d.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
        d.FieldByName(QStringLiteral("CALC_DESCRICAO"))
            .SetValue(productColumn(company, component, QStringLiteral("DESCRICAO")));
        d.FieldByName(QStringLiteral("CALC_UNID"))
            .SetValue(productColumn(company, component, QStringLiteral("UNID")));
        const double sale = salePrice(d);
        d.FieldByName(QStringLiteral("CALC_VR_VENDA")).SetAsFloat(sale);
        d.FieldByName(QStringLiteral("CALC_VR_TOTAL"))
            .SetAsFloat(d.FieldByName(QStringLiteral("QTD_COMPONENTE")).AsFloat() * sale);
    };
    parts.BeforePost = [salePrice](db::Dataset &d) {
        d.FieldByName(QStringLiteral("VR_VENDA")).SetAsFloat(salePrice(d));
    };
    parts.AfterPost = [this](db::Dataset &) {
        if (CalculaTotaisKit)
            CalculaTotaisKit();
    };
    parts.AfterCancel = [this](db::Dataset &) {
        if (HabilitaArvoreInferior)
            HabilitaArvoreInferior(false);
    };
}

void Tdm_est::DataModuleCreate()
{
    adodtsLckClasse.Open();
    adodtsLckFabricante.Open();
    adodtsLckMercadoria.Open();
}

QList<db::Dataset *> Tdm_est::Datasets()
{
    return {&tbgrupos,
            &tbclasse,
            &tbFabric,
            &tbLocal,
            &tbSetorEstoque,
            &tbTipos,
            &tbEmbalagem,
            &tbmarcas,
            &tbUnid,
            &tbProd,
            &adodtsProdutos,
            &adodtsLckClasse,
            &adodtsLckFabricante,
            &adodtsLckMercadoria,
            &adodtsConsEstoqFil,
            &adoqryEmpenhoVda,
            &cliConPro,
            &adoprcEstoqueFilialVisUsuarioRows,
            &adoqryRetornaEstoqueProd,
            &tbMovim,
            &tbmvitem,
            &tbOBSFiscal,
            &cdsTempExcluirMovItem,
            &adoqryEstornoMestre,
            &adoqryEstornoItem,
            &adodtsArvoreProdutosMestre,
            &adodtsArvoreProdutos,
            &adodtsValidade,
            &adodtsTmpValidade,
            &adodtsPedItemLotVal,
            &cdsInv,
            &cdsPedido,
            &cdsItens,
            &cdsItensDevol,
            &adoqrySelect,
            &adoqryUpdate,
            &adoqryDelete,
            &adoqryInsert,
            &adodtsTransacaoAvulsaEstoque,
            &adodtsTransacaoAvulsaEstoqueItem};
}

void Tdm_est::followBranchStock(int product)
{
    const int company = currentCompany();
    if (TabProdAberto && TabProdAberto()) {
        std::optional<int> user;
        if (db::hasColumn(QStringLiteral("TUSUARIOS"), QStringLiteral("HABVISFIL"))) {
            const QString sees =
                Connection()
                    .scalar(QStringLiteral("SELECT HABVISFIL FROM TUSUARIOS "
                                           "WHERE COD_EMPRESA = ? AND COD_USER = ?"),
                            {company, currentUser()})
                    .toString()
                    .trimmed();
            if (sees == QLatin1String("S"))
                user = currentUser();
        }
        fillFromRows(adoprcEstoqueFilialVisUsuarioRows,
                     SP_ERP_CONS_ESTOQUE_VISFILIAL_USUARIO(Connection(), company, product, user,
                                                           DigitaNfAberto && DigitaNfAberto()
                                                               ? QStringLiteral("S")
                                                               : QStringLiteral("N")));
        return;
    }
    adodtsConsEstoqFil.Close();
    adodtsConsEstoqFil.ParamByName(QStringLiteral("pcod_emp")).SetValue(company);
    adodtsConsEstoqFil.ParamByName(QStringLiteral("pCOD_PROD")).SetValue(product);
    adodtsConsEstoqFil.Open();
}

void Tdm_est::AbreObsFiscais(int company, int lanc)
{
    tbOBSFiscal.Close();
    tbOBSFiscal.CreateDataSet();
    QSqlQuery q = Connection().exec(
        QStringLiteral("SELECT COD_EMP, LANC, ITEM, COD_PROD, BC_ST, VL_ST, VL_IPI, VL_BC_ICMS,"
                       " ALIQ_ICMS, VL_ICMS FROM CE_MOVIM_OBS WHERE COD_EMP = ? AND LANC = ?"
                       " ORDER BY ITEM"),
        {company, lanc});
    const QStringList columns{QStringLiteral("COD_EMP"),    QStringLiteral("LANC"),
                              QStringLiteral("ITEM"),       QStringLiteral("COD_PROD"),
                              QStringLiteral("BC_ST"),      QStringLiteral("VL_ST"),
                              QStringLiteral("VL_IPI"),     QStringLiteral("VL_BC_ICMS"),
                              QStringLiteral("ALIQ_ICMS"),  QStringLiteral("VL_ICMS")};
    // Loaded whole; the link then shows the current item's row.
    tbOBSFiscal.DisableControls();
    while (q.next()) {
        tbOBSFiscal.Append();
        for (qsizetype c = 0; c < columns.size(); ++c)
            tbOBSFiscal.FieldByName(columns[c]).SetValue(q.value(int(c)));
        tbOBSFiscal.Post();
    }
    tbOBSFiscal.EnableControls();
}

void Tdm_est::AbreEmpenhoVda(int company, int branch, int product)
{
    fillFromRows(adoqryEmpenhoVda, FN_ERP_ESTOQUE_EMPENHO(Connection(), company, branch, product));
}

} // namespace tarvo::stock
