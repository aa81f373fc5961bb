/*
 * Prepares the datasets behind the payables windows and computes the amounts of a settlement while
 * its row is edited. The constructor gives most sets their SQL text and the in-memory ones their
 * fields; the Abre methods then bind the keys or the current company and run the queries. In a
 * settlement, DefineTipoLiq prefills the row being edited in cds_TabTemp, and the BeforePost
 * handler works out ValorPago again from the same fields, so the two must agree. One pointer,
 * filled through CriaDmPagar and read through dm_pagar, gives the program its shared module.
 */
#include "payables/tdm_pagar.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/ry_application_context.h"

#include "payables/baixa_pagar.h"

#include <QStringList>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Returned by reference because CriaDmPagar hands the address of this slot to criaModulo. It
// starts null, so dm_pagar() yields null before a module has been created.
Tdm_pagar *&programModule()
{
    static Tdm_pagar *module = nullptr;
    return module;
}

// For queries whose single placeholder is the company. The company is read at each opening, so
// after a change of company the lists must be opened again to follow it.
void abre(db::Dataset &ds)
{
    ds.Close();
    ds.setParams({db::currentCompany()});
    ds.Open();
}

// Four places: the fixed point every sum of money of the work tables is made in.
constexpr int kEscalaDinheiro = 4;

db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

double dinheiro(db::Dataset &d, const char *nome)
{
    return campo(d, nome).AsFloat();
}

// Only Numeric fields get the fixed scale; -1 goes to the others. The third value of each entry is
// the size, which the tables below give for text fields and leave at 0 elsewhere.
void campos(db::Dataset &d, std::initializer_list<std::tuple<const char *, db::FieldType, int>> l)
{
    for (const auto &[nome, tipo, tamanho] : l)
        d.addField(QString::fromLatin1(nome), tipo, db::FieldKind::Data, tamanho,
                   tipo == db::FieldType::Numeric ? kEscalaDinheiro : -1);
}

// Runs before each post of cds_TabTemp and overwrites ValorPago, whatever was typed there. With
// ValorDocto 100, Juros 5 and Desconto 2 the gross is 103: a total settlement pays 103, a partial
// one with VR_SALDO 40 pays 63. An empty TIPOLIQ counts as total.
void postaBaixa(db::Dataset &d)
{
    const double bruto = dinheiro(d, "ValorDocto") + dinheiro(d, "Juros") - dinheiro(d, "Desconto");
    const QString tipo = campo(d, "TIPOLIQ").AsString().trimmed();
    if (tipo.isEmpty() || tipo == QStringView(kLiqTotal)) {
        // As it stands: VR_PAGO is rounded when the settlement writes it.
        campo(d, "ValorPago").SetValue(bruto);
        // A total settlement leaves no balance to carry, so a transferred due date left from an
        // earlier partial choice must not be posted with it.
        campo(d, "DT_VENCTO_TRANSP").Clear();
    } else {
        campo(d, "ValorPago").SetValue(ArredondaValor(bruto - dinheiro(d, "VR_SALDO"), 2));
    }
}

// Fills the name only when there is a client code and no name yet, which spares a lookup for rows
// already named. Any display type other than 0 gives the razaoSocial.
void nomeClienteRateio(db::Dataset &d, db::Database &db, int tipoExibicao)
{
    db::Field &nome = campo(d, "NOME_CLI_RATEIO");
    const int cliente = campo(d, "COD_CLI_RATEIO").AsInteger();
    if (cliente <= 0 || !nome.AsString().trimmed().isEmpty())
        return;
    // Runs while fields are being calculated: a failed lookup is reported and the name stays
    // blank, instead of the error breaking the reading of the title.
    try {
        if (const auto nomes = app::NomesCliente(db, db::currentCompany(), cliente))
            nome.SetValue(tipoExibicao != 0 ? nomes->razaoSocial : nomes->fantasia);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar nome do cliente para rateio!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
}

void recusaExclusaoPaga(db::Dataset &d)
{
    if (campo(d, "DT_PAGTO").IsNull())
        return;
    MensagemSistema(QStringLiteral("Título já liquidado, exclusão não permitida !"),
                    QStringLiteral("E"));
    // The message alone would not stop the deletion; leaving the BeforeDelete handler through
    // Abort does.
    db::Abort();
}

} // namespace

// The connection is kept by address and must outlive the module.
Tdm_pagar::Tdm_pagar(db::Database &connection)
    : db_(&connection), adodtsCP_Parametros(connection), adodtsCentroCusto(connection),
      adodtsPlanoContasAnalit(connection), adodtsHistPadrao(connection),
      adodtslckFornecedores(connection), adodtslckDespesas(connection),
      adodtslckCentroCusto(connection), adodtslckContaResultado(connection),
      adodtslckauxFornecedores(connection), adodtslckauxDespesas(connection),
      adodtslckauxCentroCusto(connection), adodtslckauxContaResultado(connection),
      TB_TITULOS(connection),
      TB_PARCELAS(connection), cds_TabTemp(&connection, db::Dataset::Kind::Client),
      cds_Exibir_Rec_Parc(&connection, db::Dataset::Kind::Client),
      cdsTitAbeDesp(&connection, db::Dataset::Kind::Client)
{
    // Takes no company parameter: the row with the lowest COD_EMP serves, so this set is opened
    // directly and not through abre.
    adodtsCP_Parametros.setSql(QStringLiteral(
        "SELECT COD_EMP, HAB_VALIDA_TOTAL_FINANCXNF, OBG_CENTRO_CUSTO, OBRIGA_CONTA_RESULTADO,"
        " OBR_PREE_NUM_DOC, OBRIG_VINC_CXBC, CONTA_RESULTADO_JUROS_PAGOS,"
        " CONTA_RESULTADO_JUROS_PAGOS_TIPO, CONTA_RESULTADO_DESC_OBTIDOS,"
        " CONTA_RESULTADO_DESC_OBTIDOS_TIPO FROM CP_PARAMETROS ORDER BY COD_EMP LIMIT 1"));
    adodtsCentroCusto.setSql(QStringLiteral("SELECT COD_CUSTOS, DESCRICAO FROM CP_CUSTOS"
                                            " WHERE COD_EMPR = ? ORDER BY COD_CUSTOS"));
    adodtsPlanoContasAnalit.setSql(
        QStringLiteral("SELECT COD_REDUZIDO, COD_CONTA, DESCRICAO FROM TS_CONTARESULTADO"
                       " WHERE COD_EMP = ? AND FLAG_SINTANALIT = 'A' ORDER BY COD_CONTA"));
    adodtsHistPadrao.setSql(QStringLiteral("SELECT COD_HIST, DESCRICAO FROM TS_HISTORICOPADRAO"
                                           " WHERE COD_EMP = ? ORDER BY COD_HIST"));
    criaListasFiltro();
    TB_TITULOS.setName(QStringLiteral("TB_TITULOS"));
    TB_TITULOS.setSql(QStringLiteral("SELECT * FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ?"
                                     " AND TITULO = ? AND TIPO_TITULO = ?"));
    TB_PARCELAS.setName(QStringLiteral("TB_PARCELAS"));
    // The same four-part key as the title, in the same order, but under other column names:
    // COD_EMPR, COD_TITULO and TIPO here, COD_EMP, TITULO and TIPO_TITULO there.
    TB_PARCELAS.setSql(QStringLiteral("SELECT * FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN"
                                      " = ? AND COD_TITULO = ? AND TIPO = ?"
                                      " ORDER BY COD_TITULO, PARCELA"));
    // Edited in memory: the windows write titles and instalments through the payables rules.
    TB_TITULOS.addCalculatedText("NOME_CLI_RATEIO", 100);
    // TipoExibicao is read through this at each calculation, so a later change of it applies to
    // names not yet filled.
    TB_TITULOS.OnCalcFields = [this](db::Dataset &d) { nomeClienteRateio(d, *db_, TipoExibicao); };
    TB_TITULOS.setUpdateTable(QStringLiteral("CP_TITULOS"));
    TB_TITULOS.SetCachedUpdates(true);
    TB_PARCELAS.setUpdateTable(QStringLiteral("CP_PARCELAS"));
    TB_PARCELAS.SetCachedUpdates(true);
    TB_PARCELAS.BeforeDelete = recusaExclusaoPaga;
    criaTabelasBaixa();
    criaCadastros();
    criaConsultas();
}

void Tdm_pagar::criaTabelasBaixa()
{
    using T = db::FieldType;
    cds_TabTemp.setName(QStringLiteral("cds_TabTemp"));
    campos(cds_TabTemp, {{"Seq", T::Integer, 0},        {"Cod_Emp", T::Integer, 0},
                         {"Cod_Fil", T::Integer, 0},    {"Titulo", T::Integer, 0},
                         {"Tipo", T::String, 4},        {"Lote", T::Integer, 0},
                         {"Parcela", T::Integer, 0},    {"Desconto", T::Numeric, 0},
                         {"DataVenc", T::DateTime, 0},  {"Juros", T::Numeric, 0},
                         {"DataPagto", T::DateTime, 0}, {"ValorDocto", T::Numeric, 0},
                         {"ValorPago", T::Numeric, 0},  {"Cod_Forn", T::Integer, 0},
                         {"Cod_FPG", T::Integer, 0},    {"FornDesp", T::String, 1},
                         {"Descricao", T::String, 100}, {"Nome_Fantasia", T::String, 40},
                         {"Razao_Social", T::String, 50}, {"TIPOLIQ", T::String, 8},
                         {"VR_SALDO", T::Numeric, 0},   {"DT_VENCTO_TRANSP", T::DateTime, 0}});
    cds_TabTemp.BeforePost = postaBaixa;
    cds_Exibir_Rec_Parc.setName(QStringLiteral("cds_Exibir_Rec_Parc"));
    campos(cds_Exibir_Rec_Parc,
           {{"Descricao", T::String, 30}, {"Cod_Fpg", T::Integer, 0}, {"Lote", T::Integer, 0},
            {"Valor_Pago", T::Numeric, 0}, {"Dt_Pagto", T::DateTime, 0},
            {"Dt_Movto", T::DateTime, 0}, {"Usuario", T::String, 30}, {"CMC7", T::String, 45},
            {"Cheque_Id", T::Integer, 0}});
    cdsTitAbeDesp.setName(QStringLiteral("cdsTitAbeDesp"));
    campos(cdsTitAbeDesp, {{"Cod_Emp", T::Integer, 0}, {"Cod_Fil", T::Integer, 0},
                           {"Titulo", T::Integer, 0}, {"Tipo", T::String, 4},
                           {"Parcela", T::Integer, 0}, {"DataVenc", T::DateTime, 0},
                           {"ValorDocto", T::Numeric, 0}, {"SimNao", T::String, 1},
                           {"Cod_Forne", T::Integer, 0}, {"Obs", T::String, 40}});
    // Must follow the field definitions above, since the structure is created from them.
    for (db::Dataset *d : {&cds_TabTemp, &cds_Exibir_Rec_Parc, &cdsTitAbeDesp})
        d->CreateDataSet();
}

namespace {

// These texts end at the WHERE clause so that an ORDER BY can be appended, and each has the
// company as its only placeholder, as abre expects.
const char16_t kFornecedores[] = u"SELECT COD_FORN, CAST(COD_FORN AS VARCHAR(12)) AS"
                                 " COD_FORN_STRING, PESSOA, RAZAO_SOCIAL, FANTASIA, CNPJ"
                                 " FROM TFORNECEDOR WHERE COD_EMP = ?";
const char16_t kDespesas[] = u"SELECT COD_CONTA, DESCRICAO FROM CP_CONTASDESP WHERE COD_EMP = ?";
const char16_t kCentros[] = u"SELECT COD_CUSTOS, DESCRICAO FROM CP_CUSTOS WHERE COD_EMPR = ?";
const char16_t kContas[] = u"SELECT COD_REDUZIDO, CAST(COD_REDUZIDO AS VARCHAR(12)) AS"
                           " COD_REDUZIDO_STRING, COD_CONTA, DESCRICAO FROM TS_CONTARESULTADO"
                           " WHERE COD_EMP = ? AND FLAG_SINTANALIT = 'A'";

} // namespace

// adodtslckFornecedores gets no text here: its order depends on TipoExibicao, so AbreListasFiltro
// writes it at each opening.
void Tdm_pagar::criaListasFiltro()
{
    adodtslckDespesas.setSql(QString::fromUtf16(kDespesas) + u" ORDER BY DESCRICAO"_s);
    adodtslckCentroCusto.setSql(QString::fromUtf16(kCentros) + u" ORDER BY DESCRICAO"_s);
    adodtslckContaResultado.setSql(QString::fromUtf16(kContas) + u" ORDER BY DESCRICAO"_s);
    // The twins read the company 0, that is nothing, until a caller sets their text.
    for (auto [ds, sql] : {std::pair{&adodtslckauxFornecedores, kFornecedores},
                           std::pair{&adodtslckauxDespesas, kDespesas},
                           std::pair{&adodtslckauxCentroCusto, kCentros},
                           std::pair{&adodtslckauxContaResultado, kContas}}) {
        ds->setSql(QString::fromUtf16(sql));
        ds->setParams({0});
    }
}

void Tdm_pagar::AbreListasFiltro()
{
    // The suppliers' order follows the user's display type; another value leaves them unordered.
    const QString ordem = TipoExibicao == 0   ? u" ORDER BY FANTASIA"_s
                          : TipoExibicao == 1 ? u" ORDER BY RAZAO_SOCIAL"_s
                                              : QString();
    adodtslckFornecedores.Close();
    adodtslckFornecedores.setSql(QString::fromUtf16(kFornecedores) + ordem);
    for (db::Dataset *ds : {&adodtslckFornecedores, &adodtslckDespesas, &adodtslckCentroCusto,
                            &adodtslckContaResultado})
        abre(*ds);
}

// Removes the rows and keeps the fields, so the tables can be filled again without being created
// anew.
void Tdm_pagar::EsvaziaTabelasBaixa()
{
    for (db::Dataset *d : {&cds_TabTemp, &cds_Exibir_Rec_Parc, &cdsTitAbeDesp})
        d->EmptyDataSet();
}

// TIPOLIQ is written in any case; the amounts are touched only while the settlement window is open
// and the row is being edited. For a partial settlement with ValorDocto 100 and ValorPago 60,
// VR_SALDO becomes 40 and ValorPago stays 60, which is also what postaBaixa gets: 100 + 0 - 0 -
// 40.
void Tdm_pagar::DefineTipoLiq(const QString &tipoLiq)
{
    db::Dataset &d = cds_TabTemp;
    campo(d, "TIPOLIQ").SetValue(tipoLiq);
    const bool editando =
        d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
    if (!janelaBaixaAberta || !editando)
        return;
    if (tipoLiq.trimmed() == QStringView(kLiqTotal)) {
        campo(d, "VR_SALDO").Clear();
        campo(d, "DT_VENCTO_TRANSP").Clear();
        return;
    }
    // The instalment's own due date is proposed for the balance; an invalid date leaves the field
    // null.
    const QDate vencto =
        RetornaVenctoParcelaCP(*db_, campo(d, "Titulo").AsInteger(), campo(d, "Tipo").AsString(),
                               campo(d, "Parcela").AsInteger(), campo(d, "Cod_Forn").AsInteger());
    campo(d, "DT_VENCTO_TRANSP")
        .SetValue(vencto.isValid() ? QVariant(vencto.startOfDay()) : QVariant());
    // Interest and discount are zeroed because postaBaixa adds them in; left as they were, the
    // post would change the amount paid shown here.
    campo(d, "Desconto").SetValue(0);
    campo(d, "Juros").SetValue(0);
    // Must come before ValorPago is rewritten, as the balance is taken from the amount typed
    // there.
    campo(d, "VR_SALDO").SetValue(dinheiro(d, "ValorDocto") - dinheiro(d, "ValorPago"));
    campo(d, "ValorPago").SetValue(ArredondaValor(dinheiro(d, "ValorDocto") -
                                                      dinheiro(d, "VR_SALDO"), 2));
}

Tdm_pagar::~Tdm_pagar() = default;

// Parameters are positional and must keep the order of the placeholders: company, supplier, title,
// type.
void Tdm_pagar::AbreTitulo(int empresa, int fornecedor, int titulo, const QString &tipo)
{
    TB_TITULOS.Close();
    TB_TITULOS.setParams({empresa, fornecedor, titulo, tipo});
    TB_TITULOS.Open();
}

// Nothing here ties the instalments to the open title, so the caller must pass the same key to
// both methods.
void Tdm_pagar::AbreParcelas(int empresa, int fornecedor, int titulo, const QString &tipo)
{
    TB_PARCELAS.Close();
    TB_PARCELAS.setParams({empresa, fornecedor, titulo, tipo});
    TB_PARCELAS.Open();
}

void Tdm_pagar::AbreListas()
{
    adodtsCP_Parametros.Close();
    adodtsCP_Parametros.Open();
    for (db::Dataset *ds : {&adodtsCentroCusto, &adodtsPlanoContasAnalit, &adodtsHistPadrao})
        abre(*ds);
}

// Queries again at each call, so a parameter changed meanwhile is seen. The column must be one of
// those selected in the constructor. Without a parameters row the result is a null text, which
// isEmpty() does not tell from a blank value.
QString Tdm_pagar::Parametro(const QString &coluna)
{
    adodtsCP_Parametros.Close();
    adodtsCP_Parametros.Open();
    if (adodtsCP_Parametros.RecordCount() == 0)
        return QString();
    return adodtsCP_Parametros.FieldByName(coluna).AsString().trimmed();
}

// Surrounding blanks are ignored; an empty or unknown code gives INDEFINIDO.
QString DescricaoSituacaoTitulo(const QString &situacao)
{
    const QString s = situacao.trimmed();
    return s == u"A"_s ? u"ABERTO"_s : s == u"F"_s ? u"LIQUIDADO"_s : u"INDEFINIDO"_s;
}

Tdm_pagar &CriaDmPagar(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_pagar>(connection, owner, QStringLiteral("dm_pagar"),
                                     &programModule());
}

Tdm_pagar *dm_pagar() { return programModule(); }

} // namespace tarvo::payables
