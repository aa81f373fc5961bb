/*
 * Sets up the datasets of the bar code data module (queries, calculated columns, captions, checks
 * before a post) and handles the branch parameters and their passwords. The constructor runs three
 * builders that configure the datasets without opening them. CriaDmCodeBar records the module in a
 * shared pointer that dm_CodeBar returns, and the parameter loader without a module argument works
 * through that pointer. The password functions bypass the datasets and go straight to
 * LG_CODEBAR_PARAM. Saving and checking pass the text through the same normalisation, without
 * which a stored hash would not match.
 */
#include "catalogue/tdm_codebar.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/module_holder.h"
#include "framework/db/text_collation.h"

#include <QMetaType>
#include <QObject>

namespace tarvo::catalogue {

using db::Dataset;
using db::FieldKind;
using db::FieldType;

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// DbError is tested first so that a database failure shows its original message instead of a more
// general one. Other exceptions offer only what(), which is read in the local 8-bit encoding.
QString originalText(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

// Display labels and formats, set on the fields each open makes.
struct FieldLabel {
    // These are bare pointers that the AfterOpen handlers keep, so they must point to string
    // literals, which live for the whole run. Text built at run time would be gone by the time a
    // dataset opens.
    const char *field;
    const char *label;
    // Null leaves the field's display format untouched.
    const char *format = nullptr;
};

// Takes over the dataset's AfterOpen, so a second call replaces the first one's captions. The list
// is taken by value and moved into the handler, because the caller's list is gone before the
// dataset is opened.
void labelsOnOpen(Dataset &d, std::vector<FieldLabel> labels)
{
    d.AfterOpen = [labels = std::move(labels)](Dataset &self) {
        for (const FieldLabel &l : labels) {
            // A caption whose column is not in the query is skipped. This lets one list serve
            // several datasets, as tareLabels does for pallets, which have no DESCRICAO, and
            // forklifts, which have no TIPO.
            if (db::Field *f = self.FindField(text(l.field))) {
                f->SetDisplayLabel(text(l.label));
                if (l.format)
                    f->SetDisplayFormat(text(l.format));
            }
        }
    };
}

// Every column of the branch parameters but the two passwords.
const char *const paramColumns =
    "COD_EMP, COD_DIV, VR_DESCARGA_PAL_TON, VR_DESCARGA_BAT_TON, VR_DESCARGA_DIV, USUARIO_CAD,"
    " DT_HR_CAD, USUARIO_ALT, DT_HR_ALT, MODELO_ETIQUETA, CONSIDERA_EST, TIPO_IMP_PED,"
    " EXIGE_PED_COMPRA, CONF_LOTE_SIT_PED, OBG_LOTE_FORN_ETIQ, OBG_VINC_IMP_UA_UF,"
    " NUMERO_REGISTRO_SIF, SEQUENCIA_PROCESSADORES, MOVEST_QTD_PCP, MOVEST_INSUMO_PCP,"
    " MOVEST_PERDAS_PCP, GERA_UA, OBG_FAT_SEPAUT, EXIGE_SENHA_LIMPAR_PROD_PED, QTD_CONF_UNID,"
    " ETIP_PADR_PADR_ENCX, MOV_EST_FISCFISIC, COD_FORN, TIPO_EXIB_CONF_PEDIDOS_ABERTO,"
    " HAB_DIGITA_QTD_CONF, PESO_ACUMULADO, MANIPULACAO_PROD_ETIQUETA, OBG_VINC_FORN_LOTECB,"
    " HAB_CTRLSLD_ETIQ_CODEBAR_PCP, DT_VALID_TMP_VIDA_PROD, COLET_OBRIGA_USO_COLETOR,"
    " COLET_TEMPO_DIGITACAO, EXIBE_CODBARRA_TELA, ETIQ_UA_VALIDA_PERC_TOLERANCIA,"
    " OBRIGA_NF_SERIE_CONFERENCIA";

// The current branch's subset (passwords left out here too).
const char *const branchParamColumns =
    "COD_EMP, COD_DIV, VR_DESCARGA_PAL_TON, VR_DESCARGA_BAT_TON, VR_DESCARGA_DIV, USUARIO_CAD,"
    " DT_HR_CAD, USUARIO_ALT, DT_HR_ALT, MODELO_ETIQUETA, CONSIDERA_EST, TIPO_IMP_PED,"
    " OBG_VINC_IMP_UA_UF, GERA_UA, OBG_FAT_SEPAUT, EXIGE_SENHA_LIMPAR_PROD_PED";

// Both parameter datasets use this list; its columns are present in the full query and in the
// branch's shorter one.
const std::vector<FieldLabel> paramLabels = {
    {"COD_EMP", "Empresa"},
    {"COD_DIV", "Filial"},
    {"VR_DESCARGA_PAL_TON", "Vr.Descarga Pallet", "#,##0.00"},
    {"VR_DESCARGA_BAT_TON", "Vr.Descarga Batido"},
    {"VR_DESCARGA_DIV", "Vr.Descarga Diverso"},
    {"USUARIO_CAD", "Usuário Cad."},
    {"DT_HR_CAD", "Data Cad."},
    {"USUARIO_ALT", "Usuário Alt."},
    {"DT_HR_ALT", "Data Alt."},
    {"MODELO_ETIQUETA", "Modelo Etiq."},
    {"CONSIDERA_EST", "Considera Est."},
    {"TIPO_IMP_PED", "Tipo Imp. Ped."},
};

// A text of spaces counts as missing, just like null or an empty text.
bool blank(const db::Field &f)
{
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

// Shows the information message and cancels the post.
[[noreturn]] void refuse(const char *message)
{
    // The message comes first because Abort does not return. Callers rely on that too: they have
    // no return after a refusal.
    MensagemSistema(text(message), QStringLiteral("I"));
    db::Abort();
}

// name + " - " + weight, as the weighing windows list the tares.
void nameAndWeight(Dataset &d, const char *nameField, const char *target)
{
    // A null weight leaves the part after the dash empty instead of showing zero. A weight of 25.5
    // under the name A gives "A - 25.500", with a point whatever the locale, as QString::number
    // ignores it.
    const db::Field &peso = d.FieldByName(QStringLiteral("PESO"));
    const QString weight = peso.IsNull() ? QString() : QString::number(peso.AsFloat(), 'f', 3);
    d.FieldByName(text(target))
        .SetValue(d.FieldByName(text(nameField)).AsString() + QStringLiteral(" - ") + weight);
}

// Prepares a list of the label layouts of one model. The model is an integer chosen in
// makeLabelDatasets, so it can be placed in the SQL text directly.
void layoutChoice(Dataset &d, int model)
{
    d.setSql(
        QStringLiteral("SELECT COD_EMP, COD_LAYOUT, NOME_LAYOUT FROM LG_CODEBAR_LAYOUT_ETIQUETAS"
                       " WHERE MODELO_ETIQUETA = %1 ORDER BY COD_LAYOUT")
            .arg(model));
    d.addField(QStringLiteral("ETIQUETA"), FieldType::String, FieldKind::Calculated, 60);
    // Joins code and name into the one text a list shows: layout 7 named Caixa becomes "7 -
    // Caixa".
    d.OnCalcFields = [](Dataset &self) {
        self.FieldByName(QStringLiteral("ETIQUETA"))
            .SetValue(self.FieldByName(QStringLiteral("COD_LAYOUT")).AsString() +
                      QStringLiteral(" - ") +
                      self.FieldByName(QStringLiteral("NOME_LAYOUT")).AsString());
    };
}

// The size matters for text columns only; the numeric and date entries leave it at 0.
struct LabelColumn {
    const char *name;
    FieldType type;
    int size = 0;
};

// The customisable label's columns, then the GS1-128 label's that it does not have.
const std::vector<LabelColumn> &labelColumns()
{
    using F = FieldType;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The order here is the order in which the fields are added to the label dataset.
    static const std::vector<LabelColumn> list = {
        {"COD_PROD", F::Integer},
        {"PROD_DESCRICAO", F::String, 60},
        {"UNID", F::String, 6},
        {"PESO", F::Float},
        {"QTD", F::Float},
        {"DT_FABRIC", F::Date},
        {"DT_VALIDADE", F::Date},
        {"COD_LOTE", F::String, 9},
        {"SEQ", F::Integer},
        {"ETIQUETA", F::String, 60},
        {"COD_ETIQUETA", F::String, 60},
        {"LOTE_FORN", F::String, 200},
        {"TARA_EMBALAGEM", F::Float},
        {"TARA_EMBALAGEM_INT", F::Float},
        {"SEQ_ETIQUETA", F::String, 3},
        {"ITEM_ETIQUETA", F::String, 4},
        {"PESO_BRUTO", F::Float},
        {"VOLUMES", F::Float},
        {"TEXTO_AUX1", F::String, 4000},
        {"TEXTO_AUX2", F::String, 4000},
        {"TEXTO_AUX3", F::String, 4000},
        {"TEXTO_AUX4", F::String, 4000},
        {"TEXTO_AUX5", F::String, 4000},
        {"TEXTO_AUX6", F::String, 4000},
        {"ABREVIACAO", F::String, 22},
        {"OBS", F::String, 250},
        {"FATOR_UNID", F::String, 5},
        {"FATOR_QTD", F::Float},
        {"PE_UNID", F::String, 5},
        {"PE_QTD", F::Float},
        {"ProCodBar", F::String, 25},
        {"PROCODBARPE", F::String, 25},
        {"QTD_INSUMOS", F::Float},
        {"SIF_DESCRICAO", F::String, 40},
        {"QR_CODE", F::String, 100},
        {"PESO_LIQ_CADASTRO", F::Float},
        {"PESO_EMBALAGEM", F::Float},
        // GS1-128
        {"RAZAO_SOCIAL", F::String, 100},
        {"PRODUTO", F::String, 60},
        {"GTIN", F::String, 26},
        {"PESO_LIQ", F::Float},
        {"TARA_EMB", F::Float},
        {"TARA_CAIXA", F::Float},
        {"TARA_TOTAL", F::Float},
        {"REGISTRO_PROCESSADOR", F::String, 30},
        {"SSCC", F::String, 18},
        {"COD_BARRAS_VAR_1", F::String, 8000},
        {"COD_BARRAS_VAR_2", F::String, 58},
        {"COD_BARRAS_VAR_3", F::String, 100},
        {"COD_BARRAS_FIXO_1", F::String, 44},
        {"COD_BARRAS_FIXO_2", F::String, 45},
        {"COD_BARRAS_FIXO_3", F::String, 100},
        {"00", F::String, 22},
        {"01", F::String, 30},
        {"3103", F::String, 8000},
        {"3303", F::String, 8000},
        {"30", F::String, 12},
        {"11", F::String, 10},
        {"15", F::String, 10},
        {"703s", F::String, 33},
        {"10", F::String, 13},
        {"QTD_PESO_LIQ", F::Float},
        {"PESO_BRUTO_CADPROD", F::Float},
        {"COD_128_ROZOZ", F::String, 400},
    };
    return list;
}

// Returns a reference to the pointer, not a copy, so that CriaDmCodeBar can pass its address on
// for the module to be recorded there. It starts as null.
Tdm_CodeBar *&programModule()
{
    static Tdm_CodeBar *module = nullptr;
    return module;
}

// The password functions join this name into their SQL, which cannot bind a column name. Taking it
// from a closed set of literals keeps typed text out of the statement.
const char *passwordColumn(SenhaCodeBar qual)
{
    switch (qual) {
    case SenhaCodeBar::LiberaItemConfLote:
        return "SENHA_LIB_ITEM_CONF_LOTE";
    case SenhaCodeBar::LimparProdPed:
        return "SENHA_LIMPAR_PROD_PED";
    }
    // Reached only by an enum value outside the two cases. With no default label in the switch,
    // compilers can warn when a new value is left out.
    return "SENHA_LIB_ITEM_CONF_LOTE";
}

} // namespace

// Only the address of the connection is kept, so it must outlive the module. It is set before the
// builders run because makeParameterDatasets asks it for the engine.
Tdm_CodeBar::Tdm_CodeBar(db::Database &connection) : db_(&connection)
{
    makeParameterDatasets();
    makeBatchDatasets();
    makeLabelDatasets();
    adoqrySelect.setName(QStringLiteral("adoqrySelect"));
}

Tdm_CodeBar::~Tdm_CodeBar() = default;

// The pointers refer to members of the module and are valid only as long as it lives. A dataset
// added to the module must be added here as well, or callers that walk this list will miss it.
QList<Dataset *> Tdm_CodeBar::Datasets()
{
    return {&adodtsParamCodeBar,
            &adodtsParamFilialCodeBar,
            &adodtsPallet,
            &adodtsEmpilhadeira,
            &adodtsLckPallet,
            &adodtsLckEmpil,
            &adodtsPesqLote,
            &adodtsPesqReceb,
            &adodtsEquipeReceb,
            &adodtsLayoutEtiquetas,
            &adolckEtiquetaPersonUF,
            &adolckEtiquetaPersonUA,
            &adolckEnderecosUA,
            &adoqrySelect,
            &cdsEtiqueta_Personalizada};
}

void Tdm_CodeBar::makeParameterDatasets()
{
    adodtsParamCodeBar.setName(QStringLiteral("adodtsParamCodeBar"));
    // The columns are named one by one, not taken with an asterisk, so the password hashes never
    // reach a grid or an edit made through this dataset.
    adodtsParamCodeBar.setSql(QStringLiteral("SELECT ") + text(paramColumns) +
                              QStringLiteral(" FROM LG_CODEBAR_PARAM ORDER BY COD_EMP, COD_DIV"));
    adodtsParamCodeBar.setUpdateTable(QStringLiteral("LG_CODEBAR_PARAM"));
    adodtsParamCodeBar.addField(QStringLiteral("FANTASIA"), FieldType::String,
                                FieldKind::Calculated, 50);
    // The supplier's name needs a query of its own through db_, hence a handler bound to this
    // module.
    adodtsParamCodeBar.OnCalcFields = [this](Dataset &d) { adodtsParamCodeBarCalcFields(d); };
    labelsOnOpen(adodtsParamCodeBar, paramLabels);

    // Gets no SQL here: CarregaParametrosCodeBar sets the query and its two parameters on each
    // load, so the dataset is of use only after that call.
    adodtsParamFilialCodeBar.setName(QStringLiteral("adodtsParamFilialCodeBar"));
    labelsOnOpen(adodtsParamFilialCodeBar, paramLabels);

    const std::vector<FieldLabel> tareLabels = {
        {"TIPO", "Tipo"}, {"DESCRICAO", "Descrição"}, {"PESO", "Peso(KG)", "#,##0.000"}};
    adodtsPallet.setName(QStringLiteral("adodtsPallet"));
    // Company and branch must be given to the two parameters before the dataset is opened.
    adodtsPallet.setSql(QStringLiteral("SELECT COD_EMP, COD_DIV, TIPO, PESO FROM"
                                       " LG_CODEBAR_PARAM_PALLET WHERE COD_EMP = :pCOD_EMP"
                                       " AND COD_DIV = :pCOD_DIV ORDER BY TIPO"));
    adodtsPallet.setUpdateTable(QStringLiteral("LG_CODEBAR_PARAM_PALLET"));
    adodtsPallet.SetCachedUpdates(true);
    adodtsPallet.BeforePost = [this](Dataset &d) { adodtsPalletBeforePost(d); };
    labelsOnOpen(adodtsPallet, tareLabels);

    adodtsEmpilhadeira.setName(QStringLiteral("adodtsEmpilhadeira"));
    // The collation clause depends on the database engine and qualifies the sort column, so it has
    // to follow DESCRICAO directly at the end of the text.
    adodtsEmpilhadeira.setSql(QStringLiteral("SELECT COD_EMP, COD_DIV, DESCRICAO, PESO FROM"
                                             " LG_CODEBAR_PARAM_EMPILHADEIRA WHERE COD_EMP ="
                                             " :pCOD_EMP AND COD_DIV = :pCOD_DIV ORDER BY"
                                             " DESCRICAO") +
                              db::textCollationClause(db_->engine()));
    adodtsEmpilhadeira.setUpdateTable(QStringLiteral("LG_CODEBAR_PARAM_EMPILHADEIRA"));
    adodtsEmpilhadeira.SetCachedUpdates(true);
    adodtsEmpilhadeira.BeforePost = [this](Dataset &d) { adodtsEmpilhadeiraBeforePost(d); };
    labelsOnOpen(adodtsEmpilhadeira, tareLabels);

    adodtsLckPallet.setName(QStringLiteral("adodtsLckPallet"));
    adodtsLckPallet.setSql(
        QStringLiteral("SELECT TIPO, PESO FROM LG_CODEBAR_PARAM_PALLET ORDER BY TIPO"));
    adodtsLckPallet.addField(QStringLiteral("TIPO_TELA"), FieldType::String, FieldKind::Calculated,
                             80);
    // TIPO_TELA exists only in memory; it is worked out from TIPO and PESO, so both must stay in
    // the query.
    adodtsLckPallet.OnCalcFields = [](Dataset &d) { nameAndWeight(d, "TIPO", "TIPO_TELA"); };

    adodtsLckEmpil.setName(QStringLiteral("adodtsLckEmpil"));
    adodtsLckEmpil.setSql(
        QStringLiteral(
            "SELECT DESCRICAO, PESO FROM LG_CODEBAR_PARAM_EMPILHADEIRA ORDER BY DESCRICAO") +
        db::textCollationClause(db_->engine()));
    adodtsLckEmpil.addField(QStringLiteral("DESCRICAO_TELA"), FieldType::String,
                            FieldKind::Calculated, 80);
    adodtsLckEmpil.OnCalcFields = [](Dataset &d) {
        nameAndWeight(d, "DESCRICAO", "DESCRICAO_TELA");
    };
}

void Tdm_CodeBar::makeBatchDatasets()
{
    adodtsPesqLote.setName(QStringLiteral("adodtsPesqLote"));
    adodtsPesqLote.setSql(QStringLiteral("SELECT * FROM LG_CODEBAR_LOTE ORDER BY COD_EMP,"
                                         " COD_DIV, COD_LOTE"));
    adodtsPesqLote.setUpdateTable(QStringLiteral("LG_CODEBAR_LOTE"));
    adodtsPesqLote.addField(QStringLiteral("EXPAND"), FieldType::Integer, FieldKind::Calculated);
    adodtsPesqLote.addField(QStringLiteral("TIPO_LOTE"), FieldType::String, FieldKind::Calculated,
                            20);
    adodtsPesqLote.OnCalcFields = [this](Dataset &d) { adodtsPesqLoteCalcFields(d); };
    labelsOnOpen(adodtsPesqLote, {{"COD_LOTE", "Lote"},
                                  {"DATA", "Data Criação"},
                                  {"SEQ", "Sequencial"},
                                  {"DT_RECEB_INI", "Data Receb. Inicial"},
                                  {"USUARIO_CAD", "Usuário Cad."},
                                  {"DT_HR_CAD", "Data Hora Cad."},
                                  {"TIPO_LOTE", "Tipo Lote"}});

    adodtsPesqReceb.setName(QStringLiteral("adodtsPesqReceb"));
    // The left join keeps a receipt whose supplier is not found, with FANTASIA null. The supplier
    // is matched by company as well as by code, so a like code in another company does not
    // multiply the rows.
    adodtsPesqReceb.setSql(QStringLiteral(
        "SELECT R.COD_EMP, R.COD_DIV, R.COD_LOTE, R.PED_COMPRA, R.COD_FORN, F.FANTASIA, R.NF,"
        " R.SERIE, R.USUARIO_CAD, R.DATA_CAD FROM LG_CODEBAR_RECEBIMENTO R LEFT JOIN TFORNECEDOR F"
        " ON F.COD_EMP = R.COD_EMP AND F.COD_FORN = R.COD_FORN"
        " ORDER BY R.COD_EMP, R.COD_DIV, R.COD_LOTE, R.DATA_CAD"));
    labelsOnOpen(adodtsPesqReceb, {{"COD_DIV", "Filial"},
                                   {"PED_COMPRA", "Ped.Compra / O.P"},
                                   {"COD_FORN", "Cód.Forn"},
                                   {"FANTASIA", "Fornecedor"},
                                   {"NF", "Nota / Apont.PCP"},
                                   {"SERIE", "Série"},
                                   {"USUARIO_CAD", "Usuário Cad."},
                                   {"DATA_CAD", "Dt.Hr.Cad."}});

    adodtsEquipeReceb.setName(QStringLiteral("adodtsEquipeReceb"));
    adodtsEquipeReceb.setSql(QStringLiteral("SELECT * FROM LG_CODEBAR_EQUIPE_RECEB ORDER BY"
                                            " COD_EMP, COD_DIV, COD_EQUIPE"));
    adodtsEquipeReceb.setUpdateTable(QStringLiteral("LG_CODEBAR_EQUIPE_RECEB"));

    adolckEnderecosUA.setName(QStringLiteral("adolckEnderecosUA"));
    adolckEnderecosUA.setSql(QStringLiteral("SELECT COD_EMP, COD_INT, ENDERECO, OBS, OCUPADO"
                                            " FROM WMS_WAREHOUSE ORDER BY COD_EMP, ENDERECO"));
    labelsOnOpen(adolckEnderecosUA,
                 {{"ENDERECO", "Endereço"}, {"OBS", "Obs"}, {"OCUPADO", "Ocupado"}});
}

void Tdm_CodeBar::makeLabelDatasets()
{
    adodtsLayoutEtiquetas.setName(QStringLiteral("adodtsLayoutEtiquetas"));
    // The condition is never true, so opening this query yields the columns without any row.
    adodtsLayoutEtiquetas.setSql(
        QStringLiteral("SELECT * FROM LG_CODEBAR_LAYOUT_ETIQUETAS WHERE 1 = 0"));
    adodtsLayoutEtiquetas.setUpdateTable(QStringLiteral("LG_CODEBAR_LAYOUT_ETIQUETAS"));
    // The two calculated texts have the same captions as the raw columns they translate, so a grid
    // can show either one under the same heading.
    adodtsLayoutEtiquetas.addField(QStringLiteral("MODELO_DESC"), FieldType::String,
                                   FieldKind::Calculated, 15);
    adodtsLayoutEtiquetas.addField(QStringLiteral("PADRAO_DESC"), FieldType::String,
                                   FieldKind::Calculated, 3);
    adodtsLayoutEtiquetas.OnCalcFields = [this](Dataset &d) { adodtsLayoutEtiquetasCalcFields(d); };
    labelsOnOpen(adodtsLayoutEtiquetas, {{"COD_LAYOUT", "Código"},
                                         {"NOME_LAYOUT", "Descrição"},
                                         {"MODELO_ETIQUETA", "Modelo"},
                                         {"PADRAO", "Padrão"},
                                         {"MODELO_DESC", "Modelo"},
                                         {"PADRAO_DESC", "Padrão"}});

    adolckEtiquetaPersonUF.setName(QStringLiteral("adolckEtiquetaPersonUF"));
    // Model 0 is the UF label and 1 the UA label, the same numbers that
    // adodtsLayoutEtiquetasCalcFields turns into text.
    layoutChoice(adolckEtiquetaPersonUF, 0);
    adolckEtiquetaPersonUA.setName(QStringLiteral("adolckEtiquetaPersonUA"));
    layoutChoice(adolckEtiquetaPersonUA, 1);

    cdsEtiqueta_Personalizada.setName(QStringLiteral("cdsEtiqueta_Personalizada"));
    // This dataset has no query, so its fields must be declared by hand before it can hold a row.
    for (const LabelColumn &c : labelColumns())
        cdsEtiqueta_Personalizada.addField(text(c.name), c.type, FieldKind::Data, c.size);
}

// Stops at the first missing value, so the user sees one message at a time. A weight of zero
// passes, as only null is refused.
void Tdm_CodeBar::adodtsPalletBeforePost(Dataset &d)
{
    if (blank(d.FieldByName(QStringLiteral("TIPO"))))
        refuse("Informe o tipo do pallet.");
    if (d.FieldByName(QStringLiteral("PESO")).IsNull())
        refuse("Informe o peso do pallet.");
}

// Same rule as for the pallets, with the description as the required text.
void Tdm_CodeBar::adodtsEmpilhadeiraBeforePost(Dataset &d)
{
    if (blank(d.FieldByName(QStringLiteral("DESCRICAO"))))
        refuse("Informe a descrição da empilhadeira.");
    if (d.FieldByName(QStringLiteral("PESO")).IsNull())
        refuse("Informe o peso da empilhadeira.");
}

void Tdm_CodeBar::adodtsParamCodeBarCalcFields(Dataset &d)
{
    // Without a positive supplier code there is nothing to look up, which saves a query on such
    // rows.
    const int supplier = d.FieldByName(QStringLiteral("COD_FORN")).AsInteger();
    if (supplier <= 0)
        return;
    // A failed read leaves the name empty: the grid must keep painting.
    try {
        // A supplier that is not found gives an empty text through value_or.
        d.FieldByName(QStringLiteral("FANTASIA"))
            .SetValue(app::FantasiaFornecedor(
                          *db_, d.FieldByName(QStringLiteral("COD_EMP")).AsInteger(), supplier)
                          .value_or(QString()));
    } catch (const std::exception &) {
    }
}

void Tdm_CodeBar::adodtsPesqLoteCalcFields(Dataset &d)
{
    // A row without a lot code, such as one just being inserted, keeps its type empty instead of
    // being shown as a receipt.
    if (!d.Active() || blank(d.FieldByName(QStringLiteral("COD_LOTE"))))
        return;
    // A true ORIG_LOTE marks a lot from PCP; false marks one from receiving.
    d.FieldByName(QStringLiteral("TIPO_LOTE"))
        .SetValue(d.FieldByName(QStringLiteral("ORIG_LOTE")).AsBoolean()
                      ? QStringLiteral("PCP")
                      : QStringLiteral("Recebimento"));
}

void Tdm_CodeBar::adodtsLayoutEtiquetasCalcFields(Dataset &d)
{
    db::Field &modelo = d.FieldByName(QStringLiteral("MODELO_DESC"));
    // Only an empty text is filled in; one already set is kept.
    if (blank(modelo)) {
        const db::Field &m = d.FieldByName(QStringLiteral("MODELO_ETIQUETA"));
        // Null is tested apart from the number because 0 is a real model here, and a missing model
        // must not be shown as "Etiqueta UF". Any model other than 0 or 1 leaves the text empty.
        if (!m.IsNull() && m.AsInteger() == 0)
            modelo.SetValue(QStringLiteral("Etiqueta UF"));
        else if (!m.IsNull() && m.AsInteger() == 1)
            modelo.SetValue(QStringLiteral("Etiqueta UA"));
    }
    db::Field &padrao = d.FieldByName(QStringLiteral("PADRAO_DESC"));
    if (blank(padrao)) {
        // Trimmed so that a flag padded with blanks still matches; "S " gives "Sim". Anything but
        // S or N leaves the text empty.
        const QString p = d.FieldByName(QStringLiteral("PADRAO")).AsString().trimmed();
        if (p == QLatin1String("S"))
            padrao.SetValue(QStringLiteral("Sim"));
        else if (p == QLatin1String("N"))
            padrao.SetValue(text("Não"));
    }
}

// The address passed last is that of the shared pointer, which ties the module created here to
// what dm_CodeBar returns.
Tdm_CodeBar &CriaDmCodeBar(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_CodeBar>(connection, owner, QStringLiteral("dm_CodeBar"),
                                       &programModule());
}

// Null until a module has been recorded, so callers must test the result, as the loader without a
// module argument does.
Tdm_CodeBar *dm_CodeBar()
{
    return programModule();
}

// True means that the query ran, not that the branch has parameters: a branch without a row also
// gives true, with the dataset open and empty.
bool CarregaParametrosCodeBar(Tdm_CodeBar &module, const QString &empresa, const QString &filial)
{
    Dataset &d = module.adodtsParamFilialCodeBar;
    try {
        // Closed before anything can fail, so a refused or failed load does not leave the previous
        // branch's parameters on view.
        d.Close();
        bool okEmpresa = false;
        bool okFilial = false;
        // Outer blanks are accepted, so " 12 " reads as 12, while an empty text or "12a" clears
        // the flag and is refused below.
        const int company = empresa.trimmed().toInt(&okEmpresa);
        const int branch = filial.trimmed().toInt(&okFilial);
        // Thrown inside the try block on purpose: the handler below reports it in the same way as
        // a database error and returns false.
        if (!okEmpresa || !okFilial)
            throw Error(text("Empresa ou filial inválida: ") + empresa + QStringLiteral(" / ") +
                        filial);
        d.setSql(QStringLiteral("SELECT ") + text(branchParamColumns) +
                 QStringLiteral(" FROM LG_CODEBAR_PARAM WHERE COD_EMP = :COD_EMP AND"
                                " COD_DIV = :COD_DIV"));
        // The parameters are filled after setSql because it is the query text that names them.
        d.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
        d.ParamByName(QStringLiteral("COD_DIV")).SetValue(branch);
        d.Open();
        return true;
    } catch (const std::exception &e) {
        // No standard exception leaves this function; the user sees the message and the caller
        // gets false.
        MensagemSistema(text("Erro ao pesquisar parâmetros ZodeZev da Filial. Msg. Orig.: ") +
                            originalText(e),
                        QStringLiteral("E"));
        return false;
    }
}

bool CarregaParametrosCodeBar(const QString &empresa, const QString &filial)
{
    // A missing module is reported with the same message as a failed read, so callers have a
    // single result to test.
    if (Tdm_CodeBar *module = dm_CodeBar())
        return CarregaParametrosCodeBar(*module, empresa, filial);
    MensagemSistema(text("Erro ao pesquisar parâmetros ZodeZev da Filial. Msg. Orig.: ") +
                        text("módulo de código de barras não criado."),
                    QStringLiteral("E"));
    return false;
}

void GravaSenhaCodeBar(db::Database &db, int empresa, int filial, SenhaCodeBar qual,
                       const QString &senha)
{
    const QString column = text(passwordColumn(qual));
    // An UPDATE that matches no row succeeds silently, so the branch's row is checked first;
    // otherwise the password would seem saved when it was not.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND"
                                 " COD_DIV = ?"),
                  {empresa, filial})
            .toInt() == 0)
        throw Error(text("Parâmetros ZodeZev da filial %1 não cadastrados.").arg(filial));
    const QString texto = TextoSenhaCodeBar(senha);
    // Emptiness is judged after trimming, so a password of blanks clears the stored one. The
    // column then gets NULL, which VerificaSenhaCodeBar treats as no password; anything else is
    // stored as a hash.
    const QVariant stored =
        texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(hashPassword(texto));
    db.exec(QStringLiteral("UPDATE LG_CODEBAR_PARAM SET ") + column +
                QStringLiteral(" = ? WHERE COD_EMP = ? AND COD_DIV = ?"),
            {stored, empresa, filial});
}

bool VerificaSenhaCodeBar(db::Database &db, int empresa, int filial, SenhaCodeBar qual,
                          const QString &digitada)
{
    const QString column = text(passwordColumn(qual));
    const QVariant stored =
        db.scalar(QStringLiteral("SELECT ") + column +
                      QStringLiteral(" FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {empresa, filial});
    // A missing row, NULL and an empty text all refuse, so a branch without a password does not
    // accept an empty entry.
    if (stored.isNull() || stored.toString().isEmpty())
        return false;
    // The typed text must be normalised exactly as it was on saving, because a hash cannot be
    // compared loosely.
    return verifyPassword(stored.toString(), TextoSenhaCodeBar(digitada));
}

// Case and outer blanks do not count: " Ab1 " becomes "AB1", while blanks inside remain. Changing
// this rule would make hashes already stored stop matching what users type.
QString TextoSenhaCodeBar(const QString &senha)
{
    return senha.trimmed().toUpper();
}

// Leaves the decision to the guard and returns its result unchanged; this function supplies only
// where the stored password is, a key and the normalised text.
app::ResultadoLiberacao LiberaSenhaCodeBar(db::Database &db, app::ReleasePasswordCheck &guarda,
                                           int empresa, int filial, SenhaCodeBar qual,
                                           const QString &digitada)
{
    const QString column = text(passwordColumn(qual));
    // Reads the stored password when it is called, not here. It captures the arguments and the
    // column by reference, so it must not be kept after this function returns.
    const auto guardada = [&] {
        return db
            .scalar(QStringLiteral("SELECT ") + column +
                        QStringLiteral(" FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"),
                    {empresa, filial})
            .toString();
    };
    // Gives each password of each branch its own key, such as "SENHA_LIMPAR_PROD_PED.1.12". The
    // dots keep company 1 with branch 12 apart from company 11 with branch 2.
    const QString chave = column + QLatin1Char('.') + QString::number(empresa) + QLatin1Char('.') +
                          QString::number(filial);
    return guarda.check(db, chave, guardada, TextoSenhaCodeBar(digitada),
                        QLatin1Char('(') + column + QLatin1Char(')'));
}

} // namespace tarvo::catalogue
