// The movement types allowed on the handhelds, on the parameters page: a grid of the company's
// rows and the row's editors below it, acting only while the configuration is edited. The rows
// stay pending until the configuration's save writes them with it.

#include "salesforce/ui/frm_pdas_config.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "salesforce/tdm_pda.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

// The function-local static is handed out by mutable reference, so one hook serves the whole
// program and is created on the first call. Assigning to it matters only before
// montaTiposPermitidos runs, because the hook is read there once.
std::function<TdmPda *()> &TfrmPdasConfig::ModuloPda()
{
    static std::function<TdmPda *()> modulo;
    return modulo;
}

// Dereferences dm_, so it may be called only after montaTiposPermitidos has chosen the module.
db::Dataset &TfrmPdasConfig::tiposPermitidos() const
{
    return dm_->adodtsTipoMovtoLib;
}

QWidget *TfrmPdasConfig::montaTiposPermitidos(QWidget *parent)
{
    // An empty std::function tests false and is not called. A hook that is set but returns null
    // ends in the same branch as no hook at all.
    dm_ = ModuloPda() ? ModuloPda()() : nullptr;
    if (!dm_) {
        // moduloProprio_ owns the module made here, while dm_ is a plain pointer used in both
        // cases. A module that came from the hook is not owned by this form and has to outlive its
        // use here.
        moduloProprio_ = std::make_unique<TdmPda>(db::TRyApplicationContext::ADOConnection());
        dm_ = moduloProprio_.get();
    }
    auto *grupo = new QGroupBox(u"Tipos de Movimento de Venda Permitidos "_s, parent);
    grupo->setObjectName(u"grpTipoMovto"_s);
    auto *grade = new QGridLayout(grupo);
    modeloTipos_ = new db::DatasetModel(&tiposPermitidos(), this);
    modeloTipos_->setColumns({{u"COD_TIPOES_PERMITIDO"_s, u"Código"_s},
                              {u"VLR_MIN_PEDIDO"_s, u"Vlr. Mínimo Pedido"_s},
                              {u"PESO_MIN_PD_ZAVODIVADAZ"_s, u"Peso Mín. Ped. Web"_s},
                              {u"REGRA_APLICACAO_PESO_MIN"_s, u"Regra Aplicação Peso Mín."_s}});
    wwdbgdTipoMovto = new QTableView(grupo);
    wwdbgdTipoMovto->setObjectName(u"wwdbgdTipoMovto"_s);
    wwdbgdTipoMovto->setModel(modeloTipos_);
    // Typing in the grid never edits a row: the editors below do, while the configuration is.
    wwdbgdTipoMovto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgdTipoMovto->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwdbgdTipoMovto->horizontalHeader()->setStretchLastSection(true);
    wwdbgdTipoMovto->setMinimumHeight(90);
    grade->addWidget(wwdbgdTipoMovto, 0, 0, 1, 8);
    // Connected after setModel because the view gets its selection model there; setting another
    // model later would replace that object and lose this connection. Rows count from 0 and
    // records from 1, so row 0 moves to record 1. Outside Browse the cursor stays on the row being
    // edited.
    connect(wwdbgdTipoMovto->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (tiposPermitidos().State() == db::DatasetState::Browse && atual.isValid()) {
                    tiposPermitidos().SetRecNo(atual.row() + 1);
                    mostraTipoAtual();
                }
            });
    cbbTipoPermitido = new QComboBox(grupo);
    cbbTipoPermitido->setObjectName(u"cbbTipoPermitido"_s);
    cbbTipoPermitido->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbbTipoPermitido->setMinimumContentsLength(10);
    edtVlrMinPedido = new QLineEdit(grupo);
    edtVlrMinPedido->setObjectName(u"edtVlrMinPedido"_s);
    edtPesoMinPedido = new QLineEdit(grupo);
    edtPesoMinPedido->setObjectName(u"edtPesoMinPedido"_s);
    cbbRegraPesoMin = new QComboBox(grupo);
    cbbRegraPesoMin->setObjectName(u"cbbRegraPesoMin"_s);
    // The text is what the user sees and the second argument is what the field stores: "OU" is
    // shown but "O" is saved. Lookups must therefore go through findData and currentData, not the
    // text.
    cbbRegraPesoMin->addItem(u"E"_s, u"E"_s);
    cbbRegraPesoMin->addItem(u"OU"_s, u"O"_s);
    // Adding the first item to an empty combo box selects it, so the blank state has to be set by
    // hand.
    cbbRegraPesoMin->setCurrentIndex(-1);
    const std::pair<QString, QWidget *> editores[] = {{u"Código"_s, cbbTipoPermitido},
                                                      {u"Vlr. Mínimo Pedido"_s, edtVlrMinPedido},
                                                      {u"Peso Mín. Ped. Web"_s, edtPesoMinPedido},
                                                      {u"Regra"_s, cbbRegraPesoMin}};
    // Label and editor each take a column, so the four pairs fill columns 0 to 7. That is the
    // width of 8 given to the grid above and the buttons below; a fifth pair would need both spans
    // widened.
    int coluna = 0;
    for (const auto &[rotulo, editor] : editores) {
        grade->addWidget(new QLabel(rotulo, grupo), 1, coluna++);
        grade->addWidget(editor, 1, coluna++);
    }
    auto *botoes = new QHBoxLayout;
    // Each entry holds the address of a button member, so the loop can create the button and store
    // it in that member. habilitaTipos uses those members, so it may run only after this loop.
    const std::tuple<QPushButton **, QString, const char *, void (TfrmPdasConfig::*)()> lista[] = {
        {&spbNovo, u"Adicionar"_s, "spbNovo", &TfrmPdasConfig::spbNovoClick},
        {&spbAlterar, u"Alterar"_s, "spbAlterar", &TfrmPdasConfig::spbAlterarClick},
        {&spbSalvar, u"Salvar"_s, "spbSalvar", &TfrmPdasConfig::spbSalvarClick},
        {&spbCancel, u"Cancelar"_s, "spbCancel", &TfrmPdasConfig::spbCancelClick},
        {&spbExcluir, u"Excluir"_s, "spbExcluir", &TfrmPdasConfig::spbExcluirClick}};
    for (const auto &[botao, texto, nome, acao] : lista) {
        *botao = new QPushButton(texto, grupo);
        (*botao)->setObjectName(QString::fromLatin1(nome));
        // The handler is copied into the lambda as `a`, because the loop's bindings are gone by
        // the time the button is clicked.
        connect(*botao, &QPushButton::clicked, this, [this, a = acao] { (this->*a)(); });
        botoes->addWidget(*botao);
    }
    botoes->addStretch();
    grade->addLayout(botoes, 2, 0, 1, 8);
    return grupo;
}

// Loads both datasets for the current company. The combo is filled before the allowed rows are
// shown, since mostraTipoAtual can select a type only if its item already exists.
void TfrmPdasConfig::abreTiposPermitidos()
{
    const int company = db::currentCompany();
    db::Dataset &tipos = dm_->adodtsTipoMovto;
    tipos.Close();
    tipos.ParamByName(u"pCOD_EMP"_s).SetValue(company);
    tipos.Open();
    cbbTipoPermitido->clear();
    for (tipos.First(); !tipos.Eof(); tipos.Next())
        cbbTipoPermitido->addItem(tipos.FieldByName(u"TIPO_MOVTO"_s).AsString(),
                                  tipos.FieldByName(u"COD_TIPO_OP"_s).AsInteger());
    cbbTipoPermitido->setCurrentIndex(-1);
    db::Dataset &lib = tiposPermitidos();
    lib.Close();
    // Turned on while the dataset is closed, so that the rows read by Open are already under
    // cached updates when Post and Delete act on them.
    lib.SetCachedUpdates(true);
    lib.ParamByName(u"pCOD_EMP"_s).SetValue(company);
    lib.Open();
    mostraTipoAtual();
    habilitaTipos();
}

// The editors are not bound to the dataset, so whatever moves the cursor or drops an edit has to
// call this to bring them back in line with the record.
void TfrmPdasConfig::mostraTipoAtual()
{
    db::Dataset &lib = tiposPermitidos();
    // A count of 0 means empty only in Browse. While a first row is being inserted there is a
    // record to read, even if it is not counted yet.
    const bool vazio = lib.RecordCount() == 0 && lib.State() == db::DatasetState::Browse;
    // A null value shows as blank text, which keeps it apart from a stored zero.
    const auto numero = [&lib, vazio](const char *campo, int casas) {
        const db::Field &f = lib.FieldByName(QString::fromLatin1(campo));
        return vazio || f.IsNull() ? QString() : formatFloat(f.AsFloat(), casas, false);
    };
    // Stays -1 when the row's code is not among the company's types. The combo is then blank, and
    // spbSalvarClick writes a blank combo as null.
    int tipo = -1;
    for (int i = 0; i < cbbTipoPermitido->count() && !vazio; ++i)
        if (cbbTipoPermitido->itemData(i).toInt() ==
            lib.FieldByName(u"COD_TIPOES_PERMITIDO"_s).AsInteger())
            tipo = i;
    cbbTipoPermitido->setCurrentIndex(tipo);
    edtVlrMinPedido->setText(numero("VLR_MIN_PEDIDO", 2));
    edtPesoMinPedido->setText(numero("PESO_MIN_PD_ZAVODIVADAZ", 3));
    cbbRegraPesoMin->setCurrentIndex(
        vazio ? -1 : cbbRegraPesoMin->findData(lib.FieldByName(u"REGRA_APLICACAO_PESO_MIN"_s).AsString()));
}

// Must follow each change of the dataset's state or row count. For example, with the configuration
// in edit, no rows and the dataset in Browse, Adicionar is the one button enabled; after it is
// clicked, Salvar and Cancelar take its place.
void TfrmPdasConfig::habilitaTipos()
{
    const bool editandoLinha = tiposPermitidos().State() != db::DatasetState::Browse;
    const bool linhas = tiposPermitidos().RecordCount() > 0;
    spbNovo->setEnabled(editando_ && !editandoLinha);
    spbAlterar->setEnabled(editando_ && !editandoLinha && linhas);
    spbExcluir->setEnabled(editando_ && !editandoLinha && linhas);
    spbSalvar->setEnabled(editando_ && editandoLinha);
    spbCancel->setEnabled(editando_ && editandoLinha);
    for (QWidget *w : std::initializer_list<QWidget *>{cbbTipoPermitido, edtVlrMinPedido,
                                                       edtPesoMinPedido, cbbRegraPesoMin})
        w->setEnabled(editando_ && editandoLinha);
    // Locked during a row edit, so the highlighted row cannot differ from the one the editors will
    // save.
    wwdbgdTipoMovto->setEnabled(!editandoLinha);
}

void TfrmPdasConfig::spbNovoClick()
{
    if (!editando_)
        return;
    tiposPermitidos().Append();
    mostraTipoAtual();
    habilitaTipos();
    cbbTipoPermitido->setFocus();
}

void TfrmPdasConfig::spbAlterarClick()
{
    if (!editando_ || tiposPermitidos().RecordCount() == 0)
        return;
    // The editors already show this row, so unlike spbNovoClick nothing is reloaded.
    tiposPermitidos().Edit();
    habilitaTipos();
    cbbTipoPermitido->setFocus();
}

void TfrmPdasConfig::spbSalvarClick()
{
    db::Dataset &lib = tiposPermitidos();
    if (!editando_ || lib.State() == db::DatasetState::Browse)
        return;
    // Blank text becomes null, not 0.
    const auto numero = [](QLineEdit *e) {
        return e->text().trimmed().isEmpty() ? QVariant() : QVariant(TextoParaValor(e->text()));
    };
    lib.FieldByName(u"COD_TIPOES_PERMITIDO"_s)
        .SetValue(cbbTipoPermitido->currentIndex() < 0 ? QVariant()
                                                        : cbbTipoPermitido->currentData());
    lib.FieldByName(u"VLR_MIN_PEDIDO"_s).SetValue(numero(edtVlrMinPedido));
    lib.FieldByName(u"PESO_MIN_PD_ZAVODIVADAZ"_s).SetValue(numero(edtPesoMinPedido));
    lib.FieldByName(u"REGRA_APLICACAO_PESO_MIN"_s)
        .SetValue(cbbRegraPesoMin->currentIndex() < 0 ? QVariant()
                                                       : cbbRegraPesoMin->currentData());
    try {
        lib.Post();
    } catch (const Error &e) {
        // Returning before habilitaTipos leaves the editors and Salvar enabled with the typed
        // values, so the user can correct them and try again.
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    habilitaTipos();
    wwdbgdTipoMovto->setFocus();
}

void TfrmPdasConfig::spbCancelClick()
{
    // Discards just the row being edited; rows posted earlier stay pending.
    tiposPermitidos().Cancel();
    mostraTipoAtual();
    habilitaTipos();
    wwdbgdTipoMovto->setFocus();
}

void TfrmPdasConfig::spbExcluirClick()
{
    if (!editando_ || tiposPermitidos().RecordCount() == 0)
        return;
    // Asks for no confirmation. When the last row goes, the count drops from 1 to 0, the editors
    // are blanked and Alterar and Excluir are disabled.
    tiposPermitidos().Delete();
    mostraTipoAtual();
    habilitaTipos();
}

} // namespace tarvo::salesforce
