/*
 * Builds the search, record and advanced pages of the closing window and keeps their controls in
 * step with one dataset over NF_FECHTO_CUSTOMEDIO. A search reopens that dataset; carregaControles
 * then copies its current row into the plain, unbound widgets, lists the row's runs and lets
 * ajustaEdicao decide what may be touched. Incluir and Alterar put the dataset into insert or edit
 * state, and that state, read through editando and inserindo, governs the rest of the window. What
 * is typed stays in the widgets until Processar reads it from there. calculoLiberado_ carries
 * across calls whether a new closing may already change its calculation boxes.
 */
#include "reports/ui/frm_execucoes_custo_medio.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/fechamento_custo_medio.h"
#include "invoicing/inventario_fiscal_report.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Kept apart from the ordering because PesquisaFechamentos adds its AND conditions between the
// two; the first parameter is thus the company, before any filter value.
const QString kSelect = u"SELECT * FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ?"_s;
const QString kOrdem = u" ORDER BY ANO DESC, MES DESC"_s;

// Month names by position: entry 0 is Janeiro, and the combo stores m + 1 beside it, so Março at
// index 2 carries the value 3 that MES is compared with.
const char16_t *const kMeses[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                  u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                  u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};

// The open closings in red type.
class DelegateAberto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Position of STATUS_FECHADO in the setColumns list of the constructor, counted from 0; a
    // column added or moved before it there must change this number too, or the wrong column is
    // tested.
    int colunaStatus = 3;

protected:
    // The status is read from the sibling cell of the same row, so an open closing turns red in
    // all its columns and not just under Status.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option, palette included, from the model; the red must be set
        // after it or it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.sibling(index.row(), colunaStatus).data().toString().trimmed() == u"Aberto")
            option->palette.setColor(QPalette::Text, Qt::red);
    }
};

} // namespace

// The order matters: the dataset is attached before its columns are named, and the three build
// methods run before the connections at the end, which use the widgets they create.
TfrmExecucoesCustoMedio::TfrmExecucoesCustoMedio(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsCustoMedioFechto(&db)
{
    setObjectName(u"frmExecucoesCustoMedio"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    pgcPrincipal->setTabText(pgcPrincipal->indexOf(tbsPesquisa), u"....&Pesquisa...."_s);
    pgcPrincipal->setTabText(pgcPrincipal->indexOf(tbsDetalhe), u"...&Registro..."_s);
    rdbOpc1->setText(u"Filial"_s);
    rdbOpc2->setText(u"Ano"_s);
    rdbOpc3->setText(u"Mês"_s);
    rdbOpc1->setChecked(true);
    cbbAno = new QComboBox(rdbOpc3->parentWidget());
    cbbAno->setObjectName(u"cbbAno"_s);
    cbbMes = new QComboBox(rdbOpc3->parentWidget());
    cbbMes->setObjectName(u"cbbMes"_s);
    for (int m = 0; m < 12; ++m)
        cbbMes->addItem(QString::fromUtf16(kMeses[m]), m + 1);
    // The two combos go right after the Mês option, year first and then month. If the parent has
    // no box layout they remain children of it without a place in a layout.
    if (auto *box = qobject_cast<QBoxLayout *>(rdbOpc3->parentWidget()->layout())) {
        box->insertWidget(box->indexOf(rdbOpc3) + 1, cbbAno);
        box->insertWidget(box->indexOf(cbbAno) + 1, cbbMes);
    }
    // Filial is the option checked at the start, and it searches by the text field; the combos
    // appear when their own option is clicked.
    cbbAno->hide();
    cbbMes->hide();
    adodtsCustoMedioFechto.setSql(kSelect + kOrdem);
    adodtsCustoMedioFechto.setParams({db::currentCompany()});
    adodtsCustoMedioFechto.setUpdateTable(u"NF_FECHTO_CUSTOMEDIO"_s);
    setDataset(&adodtsCustoMedioFechto);
    model()->setColumns({{u"COD_DIV"_s, u"Filial"_s},
                         {u"MES"_s, u"Mês"_s},
                         {u"ANO"_s, u"Ano"_s},
                         {u"STATUS_FECHADO"_s, u"Status"_s},
                         {u"USU_CRIACAO"_s, u"Usuário Criação"_s},
                         {u"DATA_CRIACAO"_s, u"Data Hr. Criação"_s},
                         {u"USU_ALTERACAO"_s, u"Usuário Alteração"_s},
                         {u"DATA_ALTERACAO"_s, u"Data Hr. Alteração"_s}});
    // The grid does not take ownership of a delegate set on it, so the grid is also given as
    // parent to have it deleted along with it.
    dbGridMain->setItemDelegate(new DelegateAberto(dbGridMain));
    montaRegistro();
    montaAvancado();
    montaRodape();
    // A closing is stored by its run only: the template's save and delete are not offered.
    for (const char16_t *nome : {u"tlbSalvar", u"tlbExcluir"}) {
        // A widget placed in a toolbar is shown through the action that wraps it, so hiding the
        // button itself would not last. The loop looks for the action whose widget is this button
        // and hides that; a name that is not found changes nothing.
        QWidget *botao = tlbPrincipal->findChild<QWidget *>(QString::fromUtf16(nome));
        for (QAction *a : tlbPrincipal->actions())
            if (botao && tlbPrincipal->widgetForAction(a) == botao)
                a->setVisible(false);
    }
    // Hiding the button does not silence the action, so its links to this window are cut as well
    // and a trigger from elsewhere no longer reaches the template's delete here.
    disconnect(actExcluir, &QAction::triggered, this, nullptr);
    actNovo->setText(u"Incluir"_s);
    rebindAction(actNovo, &TfrmExecucoesCustoMedio::actNovoExecute);
    rebindAction(actAlterar, &TfrmExecucoesCustoMedio::actAlterarExecute);
    rebindAction(actCancelar, &TfrmExecucoesCustoMedio::actCancelarExecute);
    // Saving means processing here: whatever triggers actSalvar goes through the same checks and
    // confirmations as the Processar button.
    rebindAction(actSalvar, &TfrmExecucoesCustoMedio::btnProcessarClick);
    for (QRadioButton *b : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(b, &QRadioButton::clicked, this, [this] {
            ui::guarded([this] {
                edtTxtPesquisa->setVisible(rdbOpc1->isChecked());
                cbbAno->setVisible(rdbOpc2->isChecked());
                cbbMes->setVisible(rdbOpc3->isChecked());
                // Year and month search as soon as their option is chosen, since their combos
                // already hold a value. Filial waits for the clerk to type and start the search.
                if (!rdbOpc1->isChecked())
                    PesquisaFechamentos(false);
            });
        });
    // activated fires on the user's choice and not on setCurrentIndex, so preencheAnos can refill
    // the year combo during a search without starting another one.
    for (QComboBox *c : {cbbAno, cbbMes})
        connect(c, &QComboBox::activated, this,
                [this] { ui::guarded([this] { PesquisaFechamentos(false); }); });
    // The template's link is removed and its handler called by hand below, so that it runs once
    // and before the search.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaFechamentos(ckbTodosRegistros->isChecked());
        });
    });
    // Changing page reloads the controls from the current row, but not during an insert or edit,
    // where that would overwrite what the clerk has typed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
        ui::guarded([this] {
            if (!editando())
                carregaControles();
            // The formula is rebuilt on entering the page because the boxes may have been set by
            // code, and setChecked does not emit the clicked signal that otherwise refreshes it.
            if (pgcPrincipal->currentWidget() == tbsAvancado)
                MontaFormulaCalculo();
        });
    });
    connect(dbGridMain, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { CarregaExecucoes(); }); });
}

TfrmExecucoesCustoMedio::~TfrmExecucoesCustoMedio()
{
    // The dataset is a member of this class and is destroyed before the base class deletes its
    // child widgets; detaching the model first keeps the grid from pointing at it in between.
    dbGridMain->setModel(nullptr);
}

QString TfrmExecucoesCustoMedio::Caption()
{
    return u":: Fechamento Custo Médio ::"_s;
}

// The object names given here are part of the behaviour: verificaProcessamento finds the field to
// focus by name through findChild, so renaming one breaks that jump.
void TfrmExecucoesCustoMedio::montaRegistro()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grade = new QGridLayout;
    dblckFilial = new QComboBox(tbsDetalhe);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dbedtMes = new QLineEdit(tbsDetalhe);
    dbedtMes->setObjectName(u"dbedtMes"_s);
    dbedtMes->setMaxLength(2);
    dbedtMes->setMaximumWidth(50);
    dbedtAno = new QLineEdit(tbsDetalhe);
    dbedtAno->setObjectName(u"dbedtAno"_s);
    dbedtAno->setMaxLength(4);
    dbedtAno->setMaximumWidth(70);
    // Only digits reach the year.
    dbedtAno->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), dbedtAno));
    dbcbbStatus = new QComboBox(tbsDetalhe);
    dbcbbStatus->setObjectName(u"dbcbbStatus"_s);
    // These two words are compared literally in this window, by the red delegate, by
    // actAlterarExecute and by the report buttons; a change of spelling has to be made in all of
    // them.
    dbcbbStatus->addItems({u"Aberto"_s, u"Fechado"_s});
    grade->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 0, 0);
    grade->addWidget(dblckFilial, 0, 1, 1, 5);
    grade->addWidget(new QLabel(u"Mês"_s, tbsDetalhe), 1, 0);
    grade->addWidget(dbedtMes, 1, 1);
    grade->addWidget(new QLabel(u"Ano"_s, tbsDetalhe), 1, 2);
    grade->addWidget(dbedtAno, 1, 3);
    grade->addWidget(new QLabel(u"Status"_s, tbsDetalhe), 1, 4);
    grade->addWidget(dbcbbStatus, 1, 5);
    layout->addLayout(grade);

    auto *tipo = new QGroupBox(u"Tipo de Data - Notas Fiscais Emitidas"_s, tbsDetalhe);
    tipo->setObjectName(u"rdgTipoDataEmitidas"_s);
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdgTipoData = new QButtonGroup(this);
    const QString tipos[] = {u"Data de Emissão"_s, u"Data de Saída"_s};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(tipos[i], tipo);
        b->setObjectName(i == 0 ? u"rdbDataEmissao"_s : u"rdbDataSaida"_s);
        // The button id is the value of TIPO_DATA_EMITIDAS: 0 for Data de Emissão, 1 for Data de
        // Saída. Processar takes it back with checkedId.
        rdgTipoData->addButton(b, i);
        tipoLayout->addWidget(b);
    }
    rdgTipoData->button(0)->setChecked(true);
    layout->addWidget(tipo);

    dbgExecucoes = new QTableView(tbsDetalhe);
    dbgExecucoes->setObjectName(u"dbgExecucoes"_s);
    dbgExecucoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nine columns, in the order of the SELECT in CarregaExecucoes; titles, query and row building
    // have to change together.
    execucoes_ = new QStandardItemModel(0, 9, this);
    const QStringList titulos{u"Data/Hora \nExecução"_s,          u"Usuário Execução"_s,
                              u"Qtd Produtos \nProcessados"_s,    u"Qtd Produtos \nNão Processados"_s,
                              u"Tipo Data \nNFs Emitidas"_s,      u"Considera \nICMS ST"_s,
                              u"Considera \nIPI"_s,               u"Considera \nPIS/COFINS"_s,
                              u"Considera \nICMS"_s};
    execucoes_->setHorizontalHeaderLabels(titulos);
    dbgExecucoes->setModel(execucoes_);
    dbgExecucoes->horizontalHeader()->setMinimumHeight(36);
    layout->addWidget(dbgExecucoes, 1);

    auto *botoes = new QHBoxLayout;
    btnProcessar = new QPushButton(u"Processar"_s, tbsDetalhe);
    btnProcessar->setObjectName(u"btnProcessar"_s);
    btnRelAnaliseSaldo = new QPushButton(u"Rel. Análise Saldo  "_s, tbsDetalhe);
    btnRelAnaliseSaldo->setObjectName(u"btnRelAnaliseSaldo"_s);
    btnRelRegistroMod3 = new QPushButton(u"Rel. Registro Modelo 3"_s, tbsDetalhe);
    btnRelRegistroMod3->setObjectName(u"btnRelRegistroMod3"_s);
    botoes->addWidget(btnProcessar);
    botoes->addWidget(btnRelAnaliseSaldo);
    botoes->addWidget(btnRelRegistroMod3);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnProcessarClick(); }); });
    connect(btnRelAnaliseSaldo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRelAnaliseSaldoClick(); }); });
    connect(btnRelRegistroMod3, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRelRegistroMod3Click(); }); });
    // Fires for a choice by the user alone, so showing a stored closing does not query the earlier
    // date type; actNovoExecute, which sets the branch by code, calls filialEscolhida itself.
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { filialEscolhida(); }); });
    // Pads a single digit when the field is left, so 3 becomes 03, the form carregaControles also
    // shows. setText does not emit editingFinished, so this does not call itself again.
    connect(dbedtMes, &QLineEdit::editingFinished, this, [this] {
        if (dbedtMes->text().trimmed().size() == 1)
            dbedtMes->setText(u'0' + dbedtMes->text().trimmed());
    });
}

void TfrmExecucoesCustoMedio::montaAvancado()
{
    tbsAvancado = new QWidget(pgcPrincipal);
    tbsAvancado->setObjectName(u"tbsAvancado"_s);
    pgcPrincipal->addTab(tbsAvancado, u"...&Avançado..."_s);
    auto *layout = new QVBoxLayout(tbsAvancado);
    grbCalculo = new QGroupBox(u"Variáveis Integrantes do Cálculo"_s, tbsAvancado);
    grbCalculo->setObjectName(u"grbCalculo"_s);
    auto *calculo = new QHBoxLayout(grbCalculo);
    auto *credito = new QGroupBox(u"(+) Crédito"_s, grbCalculo);
    auto *debito = new QGroupBox(u"(-) Débito"_s, grbCalculo);
    auto *cl = new QVBoxLayout(credito);
    auto *dl = new QVBoxLayout(debito);
    // Creates one calculation box, checked, in the given group, and ties it to the formula. It
    // returns the box so that the caller can keep it in its field.
    const auto caixa = [this](const QString &texto, const char16_t *nome, QGroupBox *g,
                              QVBoxLayout *l) {
        auto *c = new QCheckBox(texto, g);
        c->setObjectName(QString::fromUtf16(nome));
        c->setChecked(true);
        l->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { MontaFormulaCalculo(); });
        return c;
    };
    ckbICMSST = caixa(u"ICMS ST"_s, u"ckbICMSST", credito, cl);
    ckbIPI = caixa(u"IPI"_s, u"ckbIPI", credito, cl);
    ckbPISCOFINS = caixa(u"PIS / COFINS"_s, u"ckbPISCOFINS", debito, dl);
    ckbICMS = caixa(u"ICMS"_s, u"ckbICMS", debito, dl);
    calculo->addWidget(credito);
    calculo->addWidget(debito);
    layout->addWidget(grbCalculo);
    auto *formula = new QHBoxLayout;
    formula->addWidget(new QLabel(u"CUSTO\n=\nMÉDIO"_s, tbsAvancado));
    mmFormula = new QPlainTextEdit(tbsAvancado);
    mmFormula->setObjectName(u"mmFormula"_s);
    mmFormula->setReadOnly(true);
    mmFormula->setMaximumHeight(70);
    formula->addWidget(mmFormula, 1);
    layout->addLayout(formula);
    layout->addStretch(1);
}

void TfrmExecucoesCustoMedio::montaRodape()
{
    auto *rodape = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setValue(0);
    auto *nota = new QLabel(u"Importante: Apenas produtos vinculados a uma \nConta Contábil de "
                            "Inventário terão seu custo médio processado."_s,
                            this);
    nota->setObjectName(u"lblImportante"_s);
    btnSemConta = new QPushButton(u"?"_s, this);
    btnSemConta->setObjectName(u"btnSemConta"_s);
    btnSemConta->setToolTip(u"Exibir produtos sem Conta Contábil de Inventário"_s);
    btnSemConta->setMaximumWidth(28);
    rodape->addWidget(ProgressBar1, 1);
    rodape->addWidget(nota);
    rodape->addWidget(btnSemConta);
    // The footer goes directly below the pages. Unless the window's layout is a QVBoxLayout it is
    // not inserted.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertLayout(box->indexOf(pgcPrincipal) + 1, rodape);
    connect(btnSemConta, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSemContaClick(); }); });
}

QString TfrmExecucoesCustoMedio::apelido() const
{
    return db::currentNickname();
}

// True from Incluir or Alterar until the dataset leaves that state by a cancel or a complete run;
// the locks of ajustaEdicao and the start of Processar rest on it.
bool TfrmExecucoesCustoMedio::editando() const
{
    return adodtsCustoMedioFechto.State() == db::DatasetState::Insert ||
           adodtsCustoMedioFechto.State() == db::DatasetState::Edit;
}

bool TfrmExecucoesCustoMedio::inserindo() const
{
    return adodtsCustoMedioFechto.State() == db::DatasetState::Insert;
}

void TfrmExecucoesCustoMedio::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 5, 2);
    TfrmTempManut::FormShow();
    db::Database &db = *adodtsCustoMedioFechto.database();
    dblckFilial->clear();
    QSqlQuery q = db.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                          " ORDER BY COD_DIV"_s,
                          {db::currentCompany()});
    // The item shows the code in three digits, such as 007-Name for branch 7, while its data keeps
    // the plain number 7. Queries use the data; abreRelatorio matches the text.
    while (q.next())
        dblckFilial->addItem(u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QChar(u'0'))
                                 .arg(q.value(1).toString()),
                             q.value(0).toInt());
    cbbMes->setCurrentIndex(0);
    processado_ = false;
    // A failed search is reported and the window still comes up; carregaControles then finds no
    // active row and leaves the fields as they were.
    try {
        PesquisaFechamentos(true);
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao realizar pesquisa!\nMsg.Original: "_s + e.message(), u"E"_s);
    }
    carregaControles();
}

void TfrmExecucoesCustoMedio::preencheAnos()
{
    const QString escolhido = cbbAno->currentText();
    cbbAno->clear();
    cbbAno->addItem(u"TODOS"_s);
    QSqlQuery q = adodtsCustoMedioFechto.database()->exec(
        u"SELECT DISTINCT ANO FROM NF_FECHTO_CUSTOMEDIO WHERE COD_EMP = ? ORDER BY ANO DESC"_s,
        {db::currentCompany()});
    while (q.next())
        cbbAno->addItem(q.value(0).toString());
    const int i = cbbAno->findText(escolhido);
    cbbAno->setCurrentIndex(i >= 0 ? i : 0);
}

void TfrmExecucoesCustoMedio::Pesquisar()
{
    PesquisaFechamentos(false);
}

void TfrmExecucoesCustoMedio::PesquisaFechamentos(bool todos)
{
    QString sql = kSelect;
    QVariantList params{db::currentCompany()};
    if (!todos && rdbOpc1->isChecked() && !edtTxtPesquisa->text().trimmed().isEmpty()) {
        const bool semelhanca = ckbPorSemelhanca->isChecked();
        // For a partial match the numeric branch is cast to text. Otherwise it is compared as a
        // number, and text that is not a number becomes 0 through toInt.
        sql += semelhanca ? u" AND CAST(COD_DIV AS VARCHAR(10))"_s + db::likeOperator()
                          : u" AND COD_DIV = ?"_s;
        params << (semelhanca ? QVariant(db::likeContains(edtTxtPesquisa->text().trimmed()))
                              : QVariant(edtTxtPesquisa->text().trimmed().toInt()));
    } else if (!todos && rdbOpc2->isChecked() && cbbAno->currentIndex() > 0) {
        sql += u" AND ANO = ?"_s;
        params << cbbAno->currentText().toInt();
    } else if (!todos && rdbOpc3->isChecked()) {
        sql += u" AND MES = ?"_s;
        params << cbbMes->currentData().toInt();
    }
    // The dataset is closed before its SQL and parameters are replaced, and both are set before
    // Open, since the number of placeholders changes with the filter.
    adodtsCustoMedioFechto.Close();
    adodtsCustoMedioFechto.setSql(sql + kOrdem);
    adodtsCustoMedioFechto.setParams(params);
    adodtsCustoMedioFechto.Open();
    preencheAnos();
}

// Shows the current row, or leaves the fields alone when there is none or a new one is being
// typed. The run list and the locks are refreshed in either case.
void TfrmExecucoesCustoMedio::carregaControles()
{
    const bool linha = adodtsCustoMedioFechto.Active() && !adodtsCustoMedioFechto.IsEmpty() &&
                       !inserindo();
    const auto campo = [this](const QString &nome) {
        return adodtsCustoMedioFechto.FieldByName(nome).Value();
    };
    if (linha) {
        // findData gives -1 for a branch that is not in the list, which leaves the combo without a
        // selection rather than showing a wrong branch.
        dblckFilial->setCurrentIndex(dblckFilial->findData(campo(u"COD_DIV"_s).toInt()));
        dbedtMes->setText(u"%1"_s.arg(campo(u"MES"_s).toInt(), 2, 10, QChar(u'0')));
        dbedtAno->setText(campo(u"ANO"_s).toString());
        dbcbbStatus->setCurrentText(campo(u"STATUS_FECHADO"_s).toString().trimmed());
        // Just the value 1 selects Data de Saída; 0, null or anything else falls to Data de
        // Emissão.
        rdgTipoData->button(campo(u"TIPO_DATA_EMITIDAS"_s).toInt() == 1 ? 1 : 0)->setChecked(true);
        // The flags are stored as S or N; blanks around them are trimmed, and whatever is not S,
        // null included, unchecks the box.
        ckbICMSST->setChecked(campo(u"INC_VARCALC_ST"_s).toString().trimmed() == u"S");
        ckbIPI->setChecked(campo(u"INC_VARCALC_IPI"_s).toString().trimmed() == u"S");
        ckbPISCOFINS->setChecked(campo(u"INC_VARCALC_PISCOF"_s).toString().trimmed() == u"S");
        ckbICMS->setChecked(campo(u"INC_VARCALC_ICMS"_s).toString().trimmed() == u"S");
    }
    CarregaExecucoes();
    ajustaEdicao();
}

void TfrmExecucoesCustoMedio::CarregaExecucoes()
{
    // Cleared before the check below, so an empty search or a new closing does not keep the runs
    // of the row shown before.
    execucoes_->removeRows(0, execucoes_->rowCount());
    if (!adodtsCustoMedioFechto.Active() || adodtsCustoMedioFechto.IsEmpty() || inserindo())
        return;
    // The runs belong to a closing by company, branch, month and year together, and are listed in
    // the order of their REG_EXECUCAO number.
    QSqlQuery q = adodtsCustoMedioFechto.database()->exec(
        u"SELECT DATA_EXECUCAO, USU_EXECUCAO, QTD_PROD_PROC, QTD_PROD_NAOPROC,"
        " TIPO_DATA_EMITIDAS, INC_VARCALC_ST, INC_VARCALC_IPI, INC_VARCALC_PISCOF,"
        " INC_VARCALC_ICMS FROM NF_FECHTO_EXECUCOES WHERE COD_EMP = ? AND COD_DIV = ? AND"
        " MES = ? AND ANO = ? ORDER BY REG_EXECUCAO"_s,
        {db::currentCompany(), adodtsCustoMedioFechto.FieldByName(u"COD_DIV"_s).Value(),
         adodtsCustoMedioFechto.FieldByName(u"MES"_s).Value(),
         adodtsCustoMedioFechto.FieldByName(u"ANO"_s).Value()});
    while (q.next()) {
        QList<QStandardItem *> l;
        l << new QStandardItem(
            db::toDateTime(q.value(0)).toString(u"dd/MM/yyyy hh:mm:ss"_s));
        l << new QStandardItem(q.value(1).toString());
        l << new QStandardItem(QString::number(q.value(2).toLongLong()));
        l << new QStandardItem(QString::number(q.value(3).toLongLong()));
        l << new QStandardItem(invoicing::DescricaoTipoDataEmitidas(q.value(4)));
        l[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l[3]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Query columns 5 to 8 are the ST, IPI, PIS/COFINS and ICMS flags and land in grid columns
        // of the same number.
        for (int i = 5; i < 9; ++i)
            l << new QStandardItem(invoicing::DescricaoFlagCalculo(q.value(i)));
        execucoes_->appendRow(l);
    }
}

// To be called after each change of dataset state or of calculoLiberado_, as nothing updates the
// locks by itself. Branch, month and year identify the closing and open for a new one alone;
// status and date type open in any edit.
void TfrmExecucoesCustoMedio::ajustaEdicao()
{
    const bool novo = inserindo();
    dblckFilial->setEnabled(novo);
    dbedtMes->setReadOnly(!novo);
    dbedtAno->setReadOnly(!novo);
    dbcbbStatus->setEnabled(editando());
    rdgTipoData->button(0)->setEnabled(editando());
    rdgTipoData->button(1)->setEnabled(editando());
    // When altering, the boxes are open at once; for a new closing they wait until
    // confirmaConfiguracao has asked about the settings.
    grbCalculo->setEnabled(editando() && (!novo || calculoLiberado_));
}

void TfrmExecucoesCustoMedio::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // The template may leave the dataset in another state; without this check the lines below
    // would write into a row that is not new.
    if (!inserindo())
        return;
    adodtsCustoMedioFechto.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    adodtsCustoMedioFechto.FieldByName(u"STATUS_FECHADO"_s).SetValue(u"Aberto"_s);
    // Locks the calculation boxes again for this insert, whatever the previous one left, so that
    // Processar asks its question once for each new closing.
    calculoLiberado_ = false;
    // Takes the first branch, or none when the company has no branch; filialEscolhida then returns
    // at once.
    dblckFilial->setCurrentIndex(dblckFilial->count() > 0 ? 0 : -1);
    dbedtMes->clear();
    dbedtAno->clear();
    dbcbbStatus->setCurrentText(u"Aberto"_s);
    for (QCheckBox *c : {ckbICMSST, ckbIPI, ckbPISCOFINS, ckbICMS})
        c->setChecked(true);
    filialEscolhida();
    CarregaExecucoes();
    ajustaEdicao();
    dblckFilial->setFocus();
}

void TfrmExecucoesCustoMedio::actAlterarExecute()
{
    if (!adodtsCustoMedioFechto.Active() || adodtsCustoMedioFechto.IsEmpty())
        return;
    // A closed month is refused before the template enters edit state, so there is nothing to
    // cancel, and the clerk is taken back to the search page.
    if (adodtsCustoMedioFechto.FieldByName(u"STATUS_FECHADO"_s).AsString().trimmed() ==
        u"Fechado") {
        MensagemSistema(apelido() + invoicing::AlteracaoNaoPermitida(), u"I"_s);
        pgcPrincipal->setCurrentWidget(tbsPesquisa);
        return;
    }
    TfrmTempManut::actAlterarExecute();
    // Set before ajustaEdicao, and it spares an alteration the question about settings: the record
    // already has its own.
    calculoLiberado_ = true;
    CarregaExecucoes();
    ajustaEdicao();
    dbcbbStatus->setFocus();
}

void TfrmExecucoesCustoMedio::actCancelarExecute()
{
    TfrmTempManut::actCancelarExecute();
    calculoLiberado_ = true;
    // Runs after the template has ended the edit, so that the stored values replace the abandoned
    // ones and the fields are locked again.
    carregaControles();
}

// Proposes for the chosen branch the date type of its last closed month. Outside an insert or edit
// it does nothing, so a stored closing keeps the type it was loaded with.
void TfrmExecucoesCustoMedio::filialEscolhida()
{
    if (!editando() || dblckFilial->currentIndex() < 0)
        return;
    int tipo = 0;
    try {
        tipo = invoicing::TipoDataUltimoFechado(*adodtsCustoMedioFechto.database(),
                                                db::currentCompany(),
                                                dblckFilial->currentData().toInt());
    } catch (const Error &e) {
        // The failure is reported but does not stop the inclusion: tipo is still 0, and Data de
        // Emissão is proposed.
        MensagemSistema(u"ERRO ao pesquisar tipo de data nos processamentos anteriores!\n"
                        "Msg.Original: "_s + e.message(),
                        u"E"_s);
    }
    rdgTipoData->button(tipo == 1 ? 1 : 0)->setChecked(true);
}

// Takes the four boxes as they stand, in the order ST, IPI, PIS/COFINS, ICMS. The arguments are
// all plain booleans, so the compiler would not notice two of them swapped.
void TfrmExecucoesCustoMedio::MontaFormulaCalculo()
{
    mmFormula->setPlainText(invoicing::MontaFormulaCalculo(ckbICMSST->isChecked(),
                                                           ckbIPI->isChecked(),
                                                           ckbPISCOFINS->isChecked(),
                                                           ckbICMS->isChecked())
                                .join(u'\n'));
}

} // namespace tarvo::reports
