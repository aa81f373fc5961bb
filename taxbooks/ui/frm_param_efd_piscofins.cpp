/*
 * Edits the company's row of generation parameters together with its branch rows, both held in
 * datasets of `params_`. The company row reaches the controls through loadControls, which the
 * observer calls on dataset notices, and each user change goes back through controlChanged;
 * `bindings_` pairs control and field for both directions. Branch rows are picked in the grid and
 * edited in the inspector, whose changes pass through setBranchValue. `loading_` is raised while
 * values are being shown, so that filling a control is not taken for typing. The action handlers
 * wrap the template's own and then bring the enabled state in line with the dataset's state.
 */
#include "taxbooks/ui/frm_param_efd_piscofins.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

using Items = QList<QPair<QString, QVariant>>;

// Items whose stored value is the code their text starts with.
Items codedItems(std::initializer_list<const char *> texts)
{
    Items items;
    for (const char *text : texts) {
        const QString item = u8(text);
        const QString code = codigoDoItem(item);
        // A text without a code, such as "Não se aplica", gets a null value. Its toString() is
        // empty, so loadControls selects it for an empty field, and choosing it hands the field a
        // null.
        items.append({item, code.isEmpty() ? QVariant() : QVariant(code)});
    }
    return items;
}

Items yesNo()
{
    return {{QStringLiteral("Sim"), QStringLiteral("S")}, {u8("Não"), QStringLiteral("N")}};
}

// The branch parameters the data inspector shows, in the legend's numbering.
struct BranchParameter {
    int number;
    const char *field;
    const char *legend;
};

// The position in this table is also the inspector's row: row 0 is parameter 10, row 1 is 11. The
// grid summary, the inspector and the legend are all built from it, so a new entry appears in the
// three places, and its field must exist in the branch dataset.
const BranchParameter branchParameters[] = {
    {10, "PERFIL", "Perfil do arquivo do SPED Fiscal: A, B ou C"},
    {11, "DIAS_VENCTO",
     "Dias entre a escrituração e o vencimento da obrigação (registro E116); 0 = último dia do "
     "mês"},
    {12, "COD_OR_E116", "Código da obrigação a recolher (registro E116)"},
    {13, "IND_REG_CUM_0110", "Indicador de crédito do registro 0110 (EFD Contribuições)"},
    {14, "TIPO_VALOR_IR_H010",
     "Valor de VL_ITEM_IR no registro H010: 0 - R$0,00; 1 - Vr.Custo Médio; 2 - Vr.Total (Qtd X "
     "Unit)"},
    {15, "DIAS_VENCTO_E250", "Dias até o vencimento (registro E250); 0 = último dia do mês"},
    {16, "COD_RECEITA_E250", "Código de receita da UF do contribuinte substituído (registro E250)"},
    {17, "DESTACA_CREDITO_ICMS_SN",
     "Destaca o crédito de ICMS do Simples Nacional no registro E111 (S/N)"},
    {18, "ENV_C197_RJ",
     "Envia os registros de isenção de ICMS do Rio de Janeiro: 0460, C195, C197 e E115 (S/N)"},
    {19, "LEIAUTE_K010", "Leiaute do registro K010: 0 - simplificado; 1 - completo"},
    {20, "ENVIA_REGISTRO_0210", "Envia o registro 0210 (S/N)"},
    {21, "REGISTRO_1601", "Envia o registro 1601 (S/N)"},
};

// Runs a handler started by the user: a silent abort says nothing, anything else reaches the
// application's handler (an exception must not cross Qt's event dispatch).
using ui::guarded;

// Insert counts as well as Edit because a row being inserted into an empty dataset has values to
// show before it is posted.
bool isEditState(db::DatasetState state)
{
    return state == db::DatasetState::Edit || state == db::DatasetState::Insert;
}

} // namespace

// Shows the company row in the controls whenever it moves, opens, closes or changes state.
class TfrmParamEFDPISCOFINS::CompanyRowObserver : public db::DatasetObserver {
public:
    explicit CompanyRowObserver(TfrmParamEFDPISCOFINS &form) : form_(form) {}
    void datasetNotice(db::Dataset &, db::DatasetNotice notice, int) override
    {
        // A reload rewrites the controls with the field's trimmed text, which would disturb the
        // one being typed in. Code that changes fields itself therefore calls loadControls when
        // the result must be seen.
        if (notice != db::DatasetNotice::RowChanged)
            form_.loadControls();
    }
    void datasetDestroyed(db::Dataset &) override {}

private:
    TfrmParamEFDPISCOFINS &form_;
};

// Uses the application's shared connection; the other constructor takes the database explicitly.
TfrmParamEFDPISCOFINS::TfrmParamEFDPISCOFINS(QWidget *parent)
    : TfrmParamEFDPISCOFINS(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order of the steps matters. The calculated fields and the open handlers are set before any
// opening of the datasets, and the pages are built before the observer is attached and before
// setEditable, since loadControls and setEditable both use the controls created there.
TfrmParamEFDPISCOFINS::TfrmParamEFDPISCOFINS(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), params_(db)
{
    setObjectName(QStringLiteral("frmParamEFDPISCOFINS"));
    setWindowTitle(u8(":: Parâmetros da Geração ::"));
    setRoutine(u8("Obrigações Acessórias"), 2, 2);

    db::Dataset &filiais = params_.adodtsParamSPEDFiliais;
    filiais.addField(QStringLiteral("FILIAL"), db::FieldType::String, db::FieldKind::Calculated, 70)
        .SetDisplayLabel(QStringLiteral("Filial"));
    filiais
        .addField(QStringLiteral("PARAMETROS"), db::FieldType::String, db::FieldKind::Calculated,
                  250)
        .SetDisplayLabel(u8("Parâmetros"));
    // Builds the two texts shown in the grid. A row whose branch has not been chosen yet has a
    // null COD_DIV and gets a blank name. With PERFIL "A" and DIAS_VENCTO 5, the parameter text
    // starts "10=A; 11=5; 12=".
    filiais.OnCalcFields = [this](db::Dataset &row) {
        const db::Field &div = row.FieldByName(QStringLiteral("COD_DIV"));
        row.FieldByName(QStringLiteral("FILIAL"))
            .SetValue(div.IsNull() ? QString() : params_.nomeFilial(div.AsInteger()));
        QStringList values;
        for (const BranchParameter &p : branchParameters)
            values.append(QString::number(p.number) + QStringLiteral("=") +
                          row.FieldByName(QLatin1String(p.field)).AsString());
        row.FieldByName(QStringLiteral("PARAMETROS")).SetValue(values.join(QStringLiteral("; ")));
    };
    // The grid shows the branch and its parameters; the columns themselves go to the inspector.
    filiais.AfterOpen = [](db::Dataset &rows) {
        // Visibility is set again at each opening: columns of kind Data are hidden, which leaves
        // the calculated ones.
        for (int i = 0; i < rows.FieldCount(); ++i)
            rows.Fields(i).SetVisible(rows.Fields(i).Kind() != db::FieldKind::Data);
    };

    // The template's list shows the company row under its fields' labels, not column names.
    const auto anterior = params_.adotblParam_EFDPISCOFINS.AfterOpen;
    // The dataset holds a single AfterOpen handler, so the earlier one is kept in the capture and
    // called first; otherwise assigning this one would drop its work.
    params_.adotblParam_EFDPISCOFINS.AfterOpen = [anterior](db::Dataset &empresa) {
        if (anterior)
            anterior(empresa);
        static const std::pair<const char *, const char *> rotulos[] = {
            {"COD_EMP", "Empresa"},
            {"DIRETORIO_ENTRADAS", "1. Diretório Entradas"},
            {"IND_SIT_ESP", "2. Situação especial"},
            {"IND_NAT_PJ", "3. Natureza da pessoa jurídica"},
            {"IND_TIPO_ATIV", "4. Tipo de atividade preponderante"},
            {"COD_INC_TRIB", "5. Incidência tributária"},
            {"COD_IND_MET_CRED_COMUM", "6. Método de apropriação de créditos comuns"},
            {"COD_IND_TIPO_CONTR_PER", "7. Tipo de contribuição apurada"},
            {"IND_APUR_IPI", "8. Apuração do IPI"},
            {"VERSAO_LAYOUT", "9. Versão do layout - EFD Contribuições"},
            {"VERSAO_LAYOUT_SPED_FISCAL", "9. Versão do layout - SPED Fiscal"},
            {"TMP_TIME_OUT", "10. Tempo padrão para TIME OUT (segundos)"},
            {"IGNORA_ENF_DECLA_ICMS_ST", "11. Ignora Enfoque do Declarante"},
            {"CONSIDERA_CLASS_MANIP_BLOCO_K", "12. Classificação/Manipulação no Bloco K"},
            {"DATA_REG_K230", "13. Data dos registros K230 e K250"},
            {"BLOCO_K_PADRAO", "14. Bloco K como padrão"},
            {"BLOCO_K_SALDO_POSITIVO", "15. Somente itens com saldo no K200"},
            {"DESTAQUE_VL_IPI", "16. Destaque o valor do IPI"},
            {"PERFIL", "Perfil"},
            {"IND_REG_CUM_0110", "Registro 0110 - regime cumulativo"}};
        // FindField is used so that a column absent from the opened table is skipped, keeping the
        // loop going for the other labels.
        for (const auto &[coluna, rotulo] : rotulos)
            if (db::Field *f = empresa.FindField(QLatin1String(coluna)))
                f->SetDisplayLabel(QString::fromUtf8(rotulo));
    };
    setDataset(&params_.adotblParam_EFDPISCOFINS);
    // One row per company and the whole table open: nothing to search for.
    pnlPesquisa->hide();
    buildPages();
    rebindActions();
    observer_ = std::make_unique<CompanyRowObserver>(*this);
    // The dataset receives a plain pointer while `observer_` keeps the ownership, which is why the
    // destructor has to unregister it.
    params_.adotblParam_EFDPISCOFINS.addObserver(observer_.get());
    setEditable(false);
    // Registers this window under its name unless another instance already holds it.
    if (!ui::instanciaUnica(QStringLiteral("TfrmParamEFDPISCOFINS")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmParamEFDPISCOFINS"), this);
}

// Members such as `params_` are destroyed before QObject deletes the child widgets and models. The
// observer, the branch model and the template are therefore detached from the datasets first, or
// they would be left pointing at destroyed ones.
TfrmParamEFDPISCOFINS::~TfrmParamEFDPISCOFINS()
{
    params_.adotblParam_EFDPISCOFINS.removeObserver(observer_.get());
    branchModel_->setDataset(nullptr);
    setDataset(nullptr);
    ui::retiraInstanciaUnica(QStringLiteral("TfrmParamEFDPISCOFINS"), this);
}

// Asks the application context each time, so opening or searching follows the company selected at
// that moment.
int TfrmParamEFDPISCOFINS::currentCompany() const
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

// The replacement matters because these handlers call the template's: with both connected, the
// template's code would run twice for one click.
void TfrmParamEFDPISCOFINS::rebindActions()
{
    // The template's own handlers are replaced by this window's, which call them in turn.
    rebindAction(actNovo, &TfrmParamEFDPISCOFINS::actNovoExecute);
    rebindAction(actAlterar, &TfrmParamEFDPISCOFINS::actAlterarExecute);
    rebindAction(actSalvar, &TfrmParamEFDPISCOFINS::actSalvarExecute);
    rebindAction(actCancelar, &TfrmParamEFDPISCOFINS::actCancelarExecute);
    rebindAction(actExcluir, &TfrmParamEFDPISCOFINS::actExcluirExecute);
}

// Creates a combo whose items carry the value to be stored, and binds it to a field of the company
// row. It needs `gerais_` to exist already. The field name must be one the dataset has, because
// loadControls looks it up by name.
QComboBox *TfrmParamEFDPISCOFINS::combo(const char *name, const char *field, const Items &items)
{
    auto *box = new QComboBox(gerais_);
    box->setObjectName(QLatin1String(name));
    for (const auto &[text, code] : items)
        box->addItem(text, code);
    // Adding the first item to an empty combo selects it. The selection is cleared before the
    // signal is connected, so neither step reaches controlChanged.
    box->setCurrentIndex(-1);
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { controlChanged(box); });
    // The filter lets eventFilter act when the focus leaves the control.
    box->installEventFilter(this);
    bind(box, QLatin1String(field));
    return box;
}

QLineEdit *TfrmParamEFDPISCOFINS::lineEdit(const char *name, const char *field)
{
    auto *edit = new QLineEdit(gerais_);
    edit->setObjectName(QLatin1String(name));
    // textChanged also fires when loadControls sets the text; the `loading_` check in
    // controlChanged tells that apart from typing.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { controlChanged(edit); });
    edit->installEventFilter(this);
    bind(edit, QLatin1String(field));
    return edit;
}

// A control left out of here would be skipped when the row is shown, saved or switched between
// editing and reading, since those steps walk `bindings_`.
void TfrmParamEFDPISCOFINS::bind(QWidget *control, const QString &field)
{
    // The template finds the control of a field by this property.
    control->setProperty("dataField", field);
    bindings_.append({control, field});
}

// The cast relies on buildPages having given `gerais_` a QFormLayout before the first row is
// added.
void TfrmParamEFDPISCOFINS::addRow(const QString &label, QWidget *control)
{
    static_cast<QFormLayout *>(gerais_->layout())->addRow(label, control);
}

void TfrmParamEFDPISCOFINS::buildPages()
{
    auto *detailLayout = new QVBoxLayout(tbsDetalhe);
    pgcParametros = new QTabWidget(tbsDetalhe);
    pgcParametros->setObjectName(QStringLiteral("pgcParametros"));
    detailLayout->addWidget(pgcParametros);

    tbsGerais = new QWidget;
    tbsGerais->setObjectName(QStringLiteral("tbsGerais"));
    pgcParametros->addTab(tbsGerais, QStringLiteral("...&Gerais..."));
    auto *scroll = new QScrollArea(tbsGerais);
    scroll->setWidgetResizable(true);
    (new QVBoxLayout(tbsGerais))->addWidget(scroll);
    // Created before the fields because combo() and lineEdit() use it as parent and addRow() uses
    // its layout.
    gerais_ = new QWidget;
    gerais_->setObjectName(QStringLiteral("pnlGerais"));
    new QFormLayout(gerais_);
    scroll->setWidget(gerais_);

    dbecbbDirEntradas = lineEdit("dbecbbDirEntradas", "DIRETORIO_ENTRADAS");
    addRow(u8("1. Diretório Entradas (arquivos obrigatórios):"), dbecbbDirEntradas);
    wwdbcbbIndSitEsp = combo("wwdbcbbIndSitEsp", "IND_SIT_ESP",
                             codedItems({"Não se aplica", "0 - Abertura", "1 - Cisão", "2 - Fusão",
                                         "3 - Incorporação", "4 - Encerramento"}));
    addRow(u8("2. Indicador de situação especial:"), wwdbcbbIndSitEsp);
    wwdbcbbIndNatPJ =
        combo("wwdbcbbIndNatPJ", "IND_NAT_PJ",
              codedItems({"00 - Sociedade empresarial em geral", "01 - Sociedade cooperativa"}));
    addRow(u8("3. Indicador da natureza da pessoa jurídica:"), wwdbcbbIndNatPJ);
    wwdbcbbIndTipoAtiv =
        combo("wwdbcbbIndTipoAtiv", "IND_TIPO_ATIV",
              codedItems({"0 - Industrial ou equiparado a indústria", "1 - Prestador de serviço",
                          "2 - Atividade de comércio", "3 - Atividade financeira",
                          "4 - Atividade imobiliária", "9 - Outros"}));
    addRow(u8("4. Indicador de tipo de atividade preponderante:"), wwdbcbbIndTipoAtiv);
    // Code "2" of this list drives field 6: updateControls and wwdbcbbCodIncTribExit compare
    // against it, so a change of the item texts must keep that code in step with them.
    wwdbcbbCodIncTrib = combo(
        "wwdbcbbCodIncTrib", "COD_INC_TRIB",
        codedItems({"1 - Escrituração de operações com incidência exclusivamente no regime "
                    "não-cumulativo",
                    "2 - Escrituração de operações com incidência exclusivamente no regime "
                    "cumulativo",
                    "3 - Escrituração de operações com incidência nos regimes não-cumulativo e "
                    "cumulativo"}));
    addRow(u8("5. Código indicador da incidência tributária no período:"), wwdbcbbCodIncTrib);
    wwdbcbbCodIndMetCredComum =
        combo("wwdbcbbCodIndMetCredComum", "COD_IND_MET_CRED_COMUM",
              codedItems({"0 - Não se aplica", "1 - Método de apropriação direta",
                          "2 - Método de rateio proporcional (Receita Bruta)"}));
    addRow(u8("6. Código indicador de método de apropriação\nde créditos comuns, no caso de "
              "incidência no\nregime não-cumulativo:"),
           wwdbcbbCodIndMetCredComum);
    wwdbcbbCodIndTipoContrPer = combo(
        "wwdbcbbCodIndTipoContrPer", "COD_IND_TIPO_CONTR_PER",
        codedItems({"1 - Apuração da contribuição exclusivamente a alíquota básica",
                    "2 - Apuração da contribuição a alíquotas diferenciadas não monofásicas",
                    "3 - Apuração da contribuição a alíquotas diferenciadas monofásicas",
                    "4 - Apuração da contribuição a alíquotas por unidade de medida de produto"}));
    addRow(u8("7. Código indicador do tipo de contribuição apurada no período: "),
           wwdbcbbCodIndTipoContrPer);
    wwdbcbbIndApurIPI =
        combo("wwdbcbbIndApurIPI", "IND_APUR_IPI", codedItems({"0 - Mensal", "1 - Decendial"}));
    addRow(u8("8. Indicador de apuração do IPI:"), wwdbcbbIndApurIPI);

    dbeVersaoLayout = lineEdit("dbeVersaoLayout", "VERSAO_LAYOUT");
    dbeVersaoLayoutSPEDFiscal = lineEdit("dbeVersaoLayoutSPEDFiscal", "VERSAO_LAYOUT_SPED_FISCAL");
    // Two fields share one form row. The layout moves both edits from `gerais_` into this holder,
    // and their bindings are unaffected because they keep the control's pointer.
    auto *versions = new QWidget(gerais_);
    auto *versionsLayout = new QHBoxLayout(versions);
    versionsLayout->setContentsMargins(0, 0, 0, 0);
    versionsLayout->addWidget(dbeVersaoLayout);
    versionsLayout->addWidget(new QLabel(u8("- SPED Fiscal:"), versions));
    versionsLayout->addWidget(dbeVersaoLayoutSPEDFiscal);
    addRow(u8("9. Versão do layout - EFD Contribuições:"), versions);

    dbeTimeOut = lineEdit("dbeTimeOut", "TMP_TIME_OUT");
    // The length is limited here, while eventFilter decides which characters may be typed.
    dbeTimeOut->setMaxLength(5);
    addRow(u8("10. Tempo padrão para TIME OUT (segundos):"), dbeTimeOut);
    wwdbcbbIgnoraEnfDecla = combo("wwdbcbbIgnoraEnfDecla", "IGNORA_ENF_DECLA_ICMS_ST", yesNo());
    addRow(u8("11. SPEDFiscal - Ignora Enfoque do Declarante (exceto CST)"), wwdbcbbIgnoraEnfDecla);
    wwdbcbbConsideraClassManip =
        combo("wwdbcbbConsideraClassManip", "CONSIDERA_CLASS_MANIP_BLOCO_K", yesNo());
    addRow(u8("12. Classificação/Manipulação de produtos no Bloco K - SPED Fiscal"),
           wwdbcbbConsideraClassManip);
    // These codes are integers, unlike the text codes of the lists above. loadControls compares
    // both as text, so a stored 0 still finds the first item.
    wwdbcbbDataRegK230 =
        combo("wwdbcbbDataRegK230", "DATA_REG_K230",
              {{u8("Data do período de apuração"), 0}, {u8("Data do plano de produção"), 1}});
    addRow(u8("13. Data a ser considerada nos registros K230 e K250"), wwdbcbbDataRegK230);
    wwdbcbbBlocoKPadrao = combo("wwdbcbbBlocoKPadrao", "BLOCO_K_PADRAO", yesNo());
    addRow(u8("14. Define Bloco K como padrão para envio na tela de Geração"), wwdbcbbBlocoKPadrao);
    wwdbcbbBlocoKSaldoPositivo =
        combo("wwdbcbbBlocoKSaldoPositivo", "BLOCO_K_SALDO_POSITIVO", yesNo());
    addRow(u8("15. Envia somente itens com saldo no período no registro K200"),
           wwdbcbbBlocoKSaldoPositivo);
    wwdbcbbDestaqueVlIPI = combo("wwdbcbbDestaqueVlIPI", "DESTAQUE_VL_IPI",
                                 {{u8("0 - No próprio"), 0}, {u8("1 - No valor do Produto"), 1}});
    addRow(u8("16. Destaque o valor do IPI"), wwdbcbbDestaqueVlIPI);

    // Page "...&Filial...": the branch grid, the branch chooser and the inspector with legend.
    tbsFilial = new QWidget;
    tbsFilial->setObjectName(QStringLiteral("tbsFilial"));
    pgcParametros->addTab(tbsFilial, QStringLiteral("...&Filial..."));
    auto *branchLayout = new QVBoxLayout(tbsFilial);
    auto *buttons = new QHBoxLayout;
    btnAdicionaFilial = new QPushButton(QStringLiteral("Adicionar Filial"), tbsFilial);
    btnAdicionaFilial->setObjectName(QStringLiteral("btnAdicionaFilial"));
    btnRemoveFilial = new QPushButton(QStringLiteral("Remover Filial"), tbsFilial);
    btnRemoveFilial->setObjectName(QStringLiteral("btnRemoveFilial"));
    // Exceptions are caught inside the slot by guarded, since one must not travel through Qt's
    // event dispatch.
    connect(btnAdicionaFilial, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAdicionaFilialClick(); }); });
    connect(btnRemoveFilial, &QPushButton::clicked, this,
            [this] { guarded([this] { btnRemoveFilialClick(); }); });
    buttons->addWidget(btnAdicionaFilial);
    buttons->addWidget(btnRemoveFilial);
    buttons->addStretch(1);
    branchLayout->addLayout(buttons);

    auto *body = new QHBoxLayout;
    wwdbgFiliais = new QTableView(tbsFilial);
    wwdbgFiliais->setObjectName(QStringLiteral("wwdbgFiliais"));
    wwdbgFiliais->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgFiliais->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is for choosing a row. setEditable lifts the model's read-only mark during editing,
    // but with no edit triggers the user still changes values in the inspector.
    wwdbgFiliais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    branchModel_ = new db::DatasetModel(&params_.adodtsParamSPEDFiliais, this);
    branchModel_->setReadOnly(true);
    wwdbgFiliais->setModel(branchModel_);
    wwdbgFiliais->horizontalHeader()->setStretchLastSection(true);
    // Choosing a row in the view moves the dataset to it first and then reads the inspector, which
    // shows the dataset's current row. An invalid index, such as when the view has no current row,
    // moves nothing but still refreshes the inspector.
    connect(wwdbgFiliais->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) {
                guarded([this, index] {
                    if (index.isValid())
                        branchModel_->setCurrentRow(index.row());
                    loadInspector();
                });
            });
    // Covers moves that start in the dataset and not in the view, so the inspector follows those
    // too.
    connect(branchModel_, &db::DatasetModel::currentRowChanged, this,
            [this] { guarded([this] { loadInspector(); }); });
    body->addWidget(wwdbgFiliais, 1);

    auto *inspectorPanel = new QVBoxLayout;
    cbbFilial = new QComboBox(tbsFilial);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    // activated is emitted for a choice made by the user, not for setCurrentIndex, so showing a
    // row's branch in loadInspector does not write it back.
    connect(cbbFilial, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { branchChosen(index); }); });
    inspectorPanel->addWidget(cbbFilial);
    wwDataInspector = new QTableWidget(int(std::size(branchParameters)), 2, tbsFilial);
    wwDataInspector->setObjectName(QStringLiteral("wwDataInspector"));
    wwDataInspector->setHorizontalHeaderLabels({u8("Parâmetro"), QStringLiteral("Valor")});
    wwDataInspector->verticalHeader()->setVisible(false);
    wwDataInspector->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < wwDataInspector->rowCount(); ++row) {
        const BranchParameter &p = branchParameters[row];
        auto *name = new QTableWidgetItem(QString::number(p.number) + QStringLiteral(" - ") +
                                          QLatin1String(p.field));
        // Without the editable flag the name stays fixed even when setEditable turns on all edit
        // triggers of the table.
        name->setFlags(Qt::ItemIsEnabled);
        wwDataInspector->setItem(row, 0, name);
        // The empty value item has to be created here, because loadInspector and inspectorChanged
        // use item(row, 1) without a null check.
        wwDataInspector->setItem(row, 1, new QTableWidgetItem);
    }
    // Connected after the cells are filled, so creating them is not reported. Later calls to
    // setText do raise this signal, and inspectorChanged ignores them while `loading_` is set.
    connect(wwDataInspector, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 1)
            guarded([this, item] { inspectorChanged(item->row()); });
    });
    inspectorPanel->addWidget(wwDataInspector, 1);
    QStringList legend;
    for (const BranchParameter &p : branchParameters)
        legend.append(QString::number(p.number) + QStringLiteral(" - ") + u8(p.legend));
    lblLegenda = new QLabel(legend.join(u'\n'), tbsFilial);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    lblLegenda->setWordWrap(true);
    inspectorPanel->addWidget(lblLegenda);
    body->addLayout(inspectorPanel, 1);
    branchLayout->addLayout(body, 1);
}

// Adds three checks to the controls that installed this filter: the keys of the time-out field,
// and the moment focus leaves the entry directory or field 5. Apart from a rejected key, events go
// on to the template's filter.
bool TfrmParamEFDPISCOFINS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeTimeOut && event->type() == QEvent::KeyPress) {
        // The first character of the key's text decides: "5" passes and "a" is swallowed by
        // returning true. Keys that produce no text, such as the arrows, are let through.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && !dbeTimeOutKeyPress(text.at(0)))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == dbecbbDirEntradas) {
            guarded([this] {
                // Focus is still changing hands during this event, so it is taken back in the next
                // turn of the event loop. Passing the edit as context drops the call if the edit
                // is destroyed before then.
                if (!dbecbbDirEntradasExit())
                    QTimer::singleShot(0, dbecbbDirEntradas,
                                       [this] { dbecbbDirEntradas->setFocus(); });
            });
        } else if (watched == wwdbcbbCodIncTrib) {
            guarded([this] { wwdbcbbCodIncTribExit(); });
        }
    }
    return ui::TfrmTempManut::eventFilter(watched, event);
}

// There are no search criteria: the data is reopened for the current company, and New is then
// re-evaluated because the row may have appeared or gone.
void TfrmParamEFDPISCOFINS::Pesquisar()
{
    params_.Abre(currentCompany());
    HabilitaNovo();
}

// --- Company row and controls.

void TfrmParamEFDPISCOFINS::loadControls()
{
    const db::Dataset &row = params_.adotblParam_EFDPISCOFINS;
    // A row being inserted counts as a record even if the dataset still reports itself empty;
    // without that test a new row would show blank controls.
    const bool hasRecord = row.Active() && (!row.IsEmpty() || isEditState(row.State()));
    // Setting an index or a text raises the same signals as the user does. The flag makes
    // controlChanged ignore them, so that showing a row does not write to it.
    loading_ = true;
    for (const Binding &b : bindings_) {
        // With no record, the value is empty. Trimming lets a code padded with blanks match: "2  "
        // selects the item with code "2".
        const QString value = hasRecord ? row.FieldByName(b.field).AsString().trimmed() : QString();
        if (auto *box = qobject_cast<QComboBox *>(b.control)) {
            int index = -1;
            for (int i = 0; i < box->count(); ++i) {
                // Compared as text, so integer and text codes are treated alike. The first match
                // wins; with none, the index stays -1 and the combo shows nothing.
                if (box->itemData(i).toString() == value) {
                    index = i;
                    break;
                }
            }
            // An empty value is the item without a code ("Não se aplica"), when there is one.
            box->setCurrentIndex(index);
        } else if (auto *edit = qobject_cast<QLineEdit *>(b.control)) {
            edit->setText(value);
        }
    }
    loading_ = false;
    // Run after the combos hold the new row's values, since field 6 depends on the code now
    // selected in field 5.
    updateControls();
}

// Writes a user's change to the bound field at once. Changes made while a row is being shown, or
// while the company row is not being edited, are dropped.
void TfrmParamEFDPISCOFINS::controlChanged(QWidget *control)
{
    if (loading_ || !params_.EmEdicao())
        return;
    QString field;
    for (const Binding &b : bindings_) {
        if (b.control == control)
            field = b.field;
    }
    db::Field &target = params_.adotblParam_EFDPISCOFINS.FieldByName(field);
    guarded([&] {
        if (auto *box = qobject_cast<QComboBox *>(control)) {
            // The item's code is stored, not its text. An item without a code passes on its null
            // value.
            target.SetValue(box->currentData());
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // A number being typed ("-", "9,") is taken when complete; the save checks it.
            try {
                // If the text does not convert, the exception is dropped here and typing goes on.
                // storeLineEdits repeats the conversion on saving without catching it.
                storeText(*edit, target);
            } catch (const ConversionError &) {
            }
        }
    });
}

// A blank edit clears the field to null instead of storing an empty text, which a numeric field
// could not convert.
void TfrmParamEFDPISCOFINS::storeText(const QLineEdit &edit, db::Field &target)
{
    const QString text = edit.text().trimmed();
    if (text.isEmpty())
        target.Clear();
    else
        target.SetAsString(text);
}

// Stores the text of the line edits once more, because a half-typed number may have been skipped
// by controlChanged. A ConversionError leaves this method and stops actSalvarExecute before
// validation.
void TfrmParamEFDPISCOFINS::storeLineEdits()
{
    for (const Binding &b : bindings_) {
        if (auto *edit = qobject_cast<QLineEdit *>(b.control))
            storeText(*edit, params_.adotblParam_EFDPISCOFINS.FieldByName(b.field));
    }
}

// Switches the bound controls, the branch chooser and the inspector between editing and reading.
// The loop treats field 6 like the others, so updateControls comes last to disable it again when
// field 5 requires that.
void TfrmParamEFDPISCOFINS::setEditable(bool editable)
{
    for (const Binding &b : bindings_)
        b.control->setEnabled(editable);
    branchModel_->setReadOnly(!editable);
    cbbFilial->setEnabled(editable);
    wwDataInspector->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                              : QAbstractItemView::NoEditTriggers);
    updateControls();
}

// During editing, field 6 is enabled unless field 5 holds code "2": "1" and "3" enable it, "2"
// disables it. Outside editing nothing is touched, which keeps the disabled state set by
// setEditable.
void TfrmParamEFDPISCOFINS::updateControls()
{
    const bool editing = params_.EmEdicao();
    if (editing)
        wwdbcbbCodIndMetCredComum->setEnabled(wwdbcbbCodIncTrib->currentData().toString() !=
                                              QLatin1String("2"));
}

// A company has one row, so New is offered when it has none. Outside browse mode the action is
// left as it is.
void TfrmParamEFDPISCOFINS::HabilitaNovo()
{
    if (!browseMode())
        return;
    actNovo->setEnabled(!params_.EmpresaTemParametros());
}

// --- Handlers.

void TfrmParamEFDPISCOFINS::FormShow()
{
    pgcParametros->setCurrentIndex(0);
    ui::TfrmTempManut::FormShow();
    // The datasets must be open before the next two calls: loadBranchList walks the branch
    // dataset, and loadInspector reads the current branch row and looks its code up in the list
    // just filled.
    params_.Abre(currentCompany());
    loadBranchList();
    loadInspector();
    setEditable(false);
    HabilitaNovo();
}

// The instance name is given up on closing as well as in the destructor, so a window that is
// closed but not yet destroyed no longer holds it.
void TfrmParamEFDPISCOFINS::FormClose()
{
    ui::TfrmTempManut::FormClose();
    ui::retiraInstanciaUnica(QStringLiteral("TfrmParamEFDPISCOFINS"), this);
}

void TfrmParamEFDPISCOFINS::actNovoExecute()
{
    // Checked here as well as in HabilitaNovo, so a call that does not come through the action
    // cannot start a second row for the company.
    if (!browseMode() || params_.EmpresaTemParametros())
        return;
    ui::TfrmTempManut::actNovoExecute();
    // The template's handler may return without starting an insert; defaults must not be written
    // to a row that is not being edited.
    if (!params_.EmEdicao())
        return;
    AtribuiPadroesEmpresa(params_.adotblParam_EFDPISCOFINS);
    // The observer does not reload on RowChanged, so the defaults just written are brought to the
    // controls here.
    loadControls();
    setEditable(true);
}

void TfrmParamEFDPISCOFINS::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    // Controls are opened for typing once the dataset is really in edit, because controlChanged
    // would drop anything typed before that.
    if (params_.EmEdicao())
        setEditable(true);
}

// Saves in a fixed order: store the typed texts, validate, show what the rules changed, keep a
// draft, then let the template write. Calls made while nothing is being edited are ignored.
void TfrmParamEFDPISCOFINS::actSalvarExecute()
{
    if (!params_.EmEdicao())
        return;
    storeLineEdits(); // a number the field cannot take stops the save with its message
    const Validacao validacao = params_.Valida();
    if (!validacao.aceita()) {
        MensagemSistema(validacao.mensagem, QStringLiteral("I"));
        // The field named by the validation may have no control on this form; the message is then
        // all the user gets. Otherwise the general page is brought forward first, since a control
        // on a hidden tab cannot show the focus.
        if (QWidget *control = controlForField(validacao.campo)) {
            pgcParametros->setCurrentWidget(tbsGerais);
            control->setFocus();
        }
        return;
    }
    loadControls(); // field 6 may have been set by the rules
    // Taken after validation, so the draft includes what the rules set, and before the write,
    // which can take the row out of edit.
    const TaxFileParameters::Rascunho rascunho = params_.capturaEdicao();
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (...) {
        // The write was undone: the row goes back to edit as the user left it.
        if (!params_.EmEdicao()) {
            params_.restauraEdicao(rascunho);
            loadControls();
        }
        // The exception continues to the caller after the draft is restored, so the failure is not
        // mistaken for a save.
        throw;
    }
    // If the template returned with the row still in edit, the controls stay open.
    if (!params_.EmEdicao())
        setEditable(false);
    HabilitaNovo();
}

void TfrmParamEFDPISCOFINS::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    // Still being in edit means the template did not cancel, so the branch changes must be kept as
    // well.
    if (params_.EmEdicao())
        return;
    // Branch rows live in their own dataset, which this call cancels after the company row. The
    // inspector is read again afterwards so that it no longer shows the discarded values.
    params_.CancelaFiliais();
    loadInspector();
    setEditable(false);
    loadControls();
    HabilitaNovo();
}

void TfrmParamEFDPISCOFINS::actExcluirExecute()
{
    ui::TfrmTempManut::actExcluirExecute();
    // Once the company's row is gone, New becomes available again; if the deletion did not happen,
    // the check leaves it disabled.
    HabilitaNovo();
}

// The inspector is refreshed when AdicionaFilial reports that it acted; otherwise the current row
// and its values stay on display.
void TfrmParamEFDPISCOFINS::btnAdicionaFilialClick()
{
    if (params_.AdicionaFilial())
        loadInspector();
}

void TfrmParamEFDPISCOFINS::btnRemoveFilialClick()
{
    if (params_.RemoveFilial())
        loadInspector();
}

// Applies the rule for code "2" when the focus leaves field 5. With "2" chosen and field 6 at "1",
// the row gets "0" and field 6 is disabled; with "3", field 6 keeps its value and stays open.
// Outside editing nothing is written and field 6 is disabled.
void TfrmParamEFDPISCOFINS::wwdbcbbCodIncTribExit()
{
    const bool cumulative = wwdbcbbCodIncTrib->currentData().toString() == QLatin1String("2");
    if (cumulative && params_.EmEdicao()) {
        params_.adotblParam_EFDPISCOFINS.FieldByName(QStringLiteral("COD_IND_MET_CRED_COMUM"))
            .SetValue(QStringLiteral("0"));
        // The "0" went to the field, not to the combo, so the controls are loaded again to show
        // it.
        loadControls();
    }
    wwdbcbbCodIndMetCredComum->setEnabled(!cumulative && params_.EmEdicao());
}

// Returns false when the focus should come back. An empty path is accepted; a path that is not an
// existing directory is refused with a message.
bool TfrmParamEFDPISCOFINS::dbecbbDirEntradasExit()
{
    const QString path = dbecbbDirEntradas->text().trimmed();
    if (path.isEmpty() || QDir(path).exists())
        return true;
    MensagemSistema(u8("Path do arquivo inválido."), QStringLiteral("I"));
    return false;
}

// Backspace arrives as a character and has to be listed. The separators and the minus sign pass in
// any position, so "9," or "-" can stand in the edit for a while; the conversion to the field
// decides whether the whole text is a number.
bool TfrmParamEFDPISCOFINS::dbeTimeOutKeyPress(QChar key)
{
    return key.isDigit() || key == u'\b' || key == u',' || key == u'.' || key == u'-';
}

// --- Branch rows.

void TfrmParamEFDPISCOFINS::loadBranchList()
{
    // Cleared first, because FormShow can run more than once and the branches would otherwise be
    // repeated.
    cbbFilial->clear();
    db::Dataset &branches = params_.adodtsDivisao;
    for (branches.First(); !branches.Eof(); branches.Next()) {
        const int code = branches.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
        // The integer code goes with the item as data; loadInspector searches by it and
        // branchChosen stores it.
        cbbFilial->addItem(params_.nomeFilial(code), code);
    }
    // The loop leaves the dataset at its end, so the cursor is put back on the first branch.
    branches.First();
}

void TfrmParamEFDPISCOFINS::loadInspector()
{
    const db::Dataset &rows = params_.adodtsParamSPEDFiliais;
    // As in loadControls, a branch row being inserted counts even when the dataset is otherwise
    // empty.
    const bool hasRow = rows.Active() && (!rows.IsEmpty() || isEditState(rows.State()));
    // Setting a cell's text raises itemChanged. Without the flag, showing a branch would write its
    // values back and could put the row into edit.
    loading_ = true;
    for (int row = 0; row < wwDataInspector->rowCount(); ++row) {
        const QString field = QLatin1String(branchParameters[row].field);
        wwDataInspector->item(row, 1)->setText(hasRow ? rows.FieldByName(field).AsString()
                                                      : QString());
    }
    const QVariant div = hasRow ? rows.FieldByName(QStringLiteral("COD_DIV")).Value() : QVariant();
    // A row without a branch leaves the chooser blank. findData also gives -1 for a code that is
    // not in the list, with the same result.
    cbbFilial->setCurrentIndex(div.isNull() ? -1 : cbbFilial->findData(div.toInt()));
    loading_ = false;
}

// Writes one value to the current branch row, for both the inspector and the branch chooser.
// Nothing happens unless the company row is being edited. A row in insert state that gets PERFIL
// first stays unposted, since COD_DIV is still null; choosing the branch then posts it with both
// values.
void TfrmParamEFDPISCOFINS::setBranchValue(const QString &field, const QVariant &value)
{
    db::Dataset &rows = params_.adodtsParamSPEDFiliais;
    if (!params_.EmEdicao() || !rows.Active())
        return;
    // A browsed row has to be put into edit before its field is set, and an empty dataset has no
    // row to edit. A row already in edit or insert is used as it is.
    if (rows.State() == db::DatasetState::Browse) {
        if (rows.IsEmpty())
            return;
        rows.Edit();
    }
    db::Field &target = rows.FieldByName(field);
    // A blank value clears the field to null, by the same rule as storeText.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        target.Clear();
    else
        target.SetAsString(text);
    // A row is kept in the batch once its branch is known.
    if (!rows.FieldByName(QStringLiteral("COD_DIV")).IsNull())
        rows.Post();
}

// The table row is the index into branchParameters, so the inspector's rows must stay in that
// order; sorting them would write values to the wrong fields.
void TfrmParamEFDPISCOFINS::inspectorChanged(int row)
{
    if (loading_)
        return;
    setBranchValue(QLatin1String(branchParameters[row].field),
                   wwDataInspector->item(row, 1)->text());
}

void TfrmParamEFDPISCOFINS::branchChosen(int index)
{
    // A negative index means that no item is selected, so there is no code to store.
    if (loading_ || index < 0)
        return;
    setBranchValue(QStringLiteral("COD_DIV"), cbbFilial->itemData(index));
}

} // namespace tarvo::taxbooks
