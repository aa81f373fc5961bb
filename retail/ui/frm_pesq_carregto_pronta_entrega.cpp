/*
 * Builds the load search dialog on top of the search template: one input per kind of search, with
 * only the chosen kind's input shown. The constructor places the inputs in the template's search
 * row and ends with FormShow(), which fills them and creates the empty result.
 * actLocalizarExecute() gathers the inputs into a filter, runs the query and hands the rows to
 * preencheResultado(). Grid row changes move the result dataset's current record, and that record
 * is what IdCarregto() reads once the dialog has closed.
 */
#include "retail/ui/frm_pesq_carregto_pronta_entrega.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "retail/tdm_pronta_entrega.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// The line of the template holding the search text, where each kind's input goes.
QHBoxLayout *linhaDaPesquisa(QWidget &janela, QWidget *edit)
{
    // Items holding a plain widget give a null layout() and are passed over, and indexOf() finds
    // only direct members, so the edit must sit in a horizontal row placed straight in the main
    // layout. Without such a row the result is null and the constructor inserts nothing.
    QLayout *principal = janela.layout();
    for (int i = 0; principal && i < principal->count(); ++i)
        if (auto *l = qobject_cast<QHBoxLayout *>(principal->itemAt(i)->layout());
            l && l->indexOf(edit) >= 0)
            return l;
    return nullptr;
}

QDateEdit *editData(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

QString TfrmPesqCarregtoProntaEntrega::Caption()
{
    return u":: Pronta Entrega - Pesquisar Carregamento ::"_s;
}

TfrmPesqCarregtoProntaEntrega::TfrmPesqCarregtoProntaEntrega(db::Database &db, QWidget *parent)
    : TfrmTempPesq(parent), db_(db), empresa_(db::currentCompany())
{
    setObjectName(u"TfrmPesqCarregtoProntaEntrega"_s);
    setWindowTitle(Caption());
    // The order here is a contract: the index of the chosen option is cast to PesquisaPor, and
    // escolhePesquisa() uses the enum value as an index into the radio buttons. A new kind has to
    // be added at the same place in both.
    definePesquisas({u"Código"_s, u"Filial"_s, u"Data"_s, u"Situação"_s});
    cbxFilial = new QComboBox(this);
    cbxFilial->setObjectName(u"cbxFilial"_s);
    pnlPeriodo_ = new QWidget(this);
    auto *periodo = new QHBoxLayout(pnlPeriodo_);
    periodo->setContentsMargins(0, 0, 0, 0);
    dtpDe = editData(pnlPeriodo_);
    dtpAte = editData(pnlPeriodo_);
    periodo->addWidget(dtpDe);
    periodo->addWidget(new QLabel(u"à"_s, pnlPeriodo_));
    periodo->addWidget(dtpAte);
    periodo->addStretch();
    cbxSituacao = new QComboBox(this);
    cbxSituacao->setObjectName(u"cbxSituacao"_s);
    // The item shows the description while its data keeps the letter, and the letter is what goes
    // into the filter.
    for (const QString &s : {u"A"_s, u"E"_s, u"N"_s, u"T"_s, u"R"_s, u"P"_s, u"C"_s, u"F"_s})
        cbxSituacao->addItem(TdmProntaEntrega::DescricaoStatus(s), s);
    if (QHBoxLayout *linha = linhaDaPesquisa(*this, edtPesq)) {
        // All three go in at the same index, so each insertion pushes the earlier ones right. With
        // edtPesq at 1, onde is 2 and the row ends as cbxFilial 2, pnlPeriodo_ 3, cbxSituacao 4.
        // Since just one input is visible at a time, they appear to share one place.
        const int onde = linha->indexOf(edtPesq) + 1;
        linha->insertWidget(onde, cbxSituacao, 1);
        linha->insertWidget(onde, pnlPeriodo_, 1);
        linha->insertWidget(onde, cbxFilial, 1);
    }
    // A change of choice fires toggled twice, once for the button left and once for the button
    // taken; reacting only to the checked one switches the inputs once.
    for (QRadioButton *r : rgPesq->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                rgPesqClick();
        });
    // This needs the grid's model to be in place already: giving a view another model also gives
    // it another selection model, and the currentRowChanged connection below would stay with the
    // old one.
    connect(dbgPesq, &QTableView::doubleClicked, this,
            &TfrmPesqCarregtoProntaEntrega::dbgPesqDblClick);
    // The grid's current row is the result's current record.
    connect(dbgPesq->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (atual.isValid())
                    dtsPesq()->setCurrentRow(atual.row());
            });
    dbgPesq->installEventFilter(this);
    btnLocalizar->installEventFilter(this);
    dbgPesq->horizontalHeader()->setStretchLastSection(true);
    resize(720, 460);
    // Has to come last, because it uses the combo boxes, the dates and the grid created above.
    FormShow();
}

TfrmPesqCarregtoProntaEntrega::~TfrmPesqCarregtoProntaEntrega() = default;

void TfrmPesqCarregtoProntaEntrega::showEvent(QShowEvent *event)
{
    // The choice is applied again after the base class has handled the event, so that the focus
    // ends on the visible input whenever the window is shown, not just after construction.
    TfrmTempPesq::showEvent(event);
    rgPesqClick();
}

void TfrmPesqCarregtoProntaEntrega::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // Cleared first so that a repeated call does not duplicate the branches. The list is limited
    // by the lookup scope of the current user in the company; when it comes back empty the index
    // is -1, meaning no branch selected.
    cbxFilial->clear();
    for (const FilialProntaEntrega &f :
         FiliaisProntaEntrega(db_, app::lookupScope(db_, empresa_, u.userCode)))
        cbxFilial->addItem(f.texto, f.codigo);
    cbxFilial->setCurrentIndex(cbxFilial->count() > 0 ? 0 : -1);
    dtpDe->setDate(QDate::currentDate());
    dtpAte->setDate(QDate::currentDate());
    // An empty row set still creates the dataset's fields on the first call, so the grid has its
    // columns and titles before any search.
    preencheResultado({});
    rgPesqClick();
}

void TfrmPesqCarregtoProntaEntrega::escolhePesquisa(PesquisaPor por)
{
    const QList<QRadioButton *> opcoes = rgPesq->findChildren<QRadioButton *>();
    // A kind beyond the available buttons leaves the choice unchanged. The call below is needed
    // because setChecked() on a button already checked emits no toggled, and the focus would not
    // move.
    if (int(por) < opcoes.size())
        opcoes[int(por)]->setChecked(true);
    rgPesqClick();
}

void TfrmPesqCarregtoProntaEntrega::rgPesqClick()
{
    // With no option chosen pesquisa() may be negative; it is then taken as 0, the first kind.
    // actLocalizarExecute() applies the same rule, so the input shown and the search run agree.
    const auto por = PesquisaPor(std::max(0, pesquisa()));
    edtPesq->setVisible(por == PesquisaPor::Codigo);
    cbxFilial->setVisible(por == PesquisaPor::Filial);
    pnlPeriodo_->setVisible(por == PesquisaPor::Data);
    cbxSituacao->setVisible(por == PesquisaPor::Situacao);
    QWidget *entrada = por == PesquisaPor::Codigo    ? static_cast<QWidget *>(edtPesq)
                       : por == PesquisaPor::Filial  ? static_cast<QWidget *>(cbxFilial)
                       : por == PesquisaPor::Data    ? static_cast<QWidget *>(dtpDe)
                                                     : static_cast<QWidget *>(cbxSituacao);
    entrada->setFocus();
}

void TfrmPesqCarregtoProntaEntrega::actLocalizarExecute()
{
    // Every input is copied, hidden ones included; f.por tells which kind of search was chosen.
    FiltroCarregamento f;
    f.por = PesquisaPor(std::max(0, pesquisa()));
    f.codigo = edtPesq->text().trimmed();
    f.filial = CodigoFilialItem(cbxFilial->currentText());
    f.de = dtpDe->date();
    f.ate = dtpAte->date();
    f.situacao = cbxSituacao->currentData().toString();
    db::RowSet rs;
    try {
        rs = PesquisarCarregamentos(db_, empresa_, f);
    } catch (const std::exception &e) {
        // A failed query is reported and the method returns before touching the grid, so the
        // previous result and its current row stay.
        MensagemSistema(u"ERRO ao realizar pesquisa!\nMsg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    preencheResultado(rs);
}

void TfrmPesqCarregtoProntaEntrega::preencheResultado(const db::RowSet &rs)
{
    db::Dataset &d = adodtsPesq();
    // The structure is created once; later calls only replace the rows. The field names must match
    // the columns read from the row set below.
    if (!d.Active()) {
        d.addFieldDef(u"ID_CARREGTO"_s, db::FieldType::Integer);
        d.addFieldDef(u"FILIAL"_s, db::FieldType::String, 70);
        d.addFieldDef(u"DATA"_s, db::FieldType::Date);
        d.addFieldDef(u"STATUS_DESC"_s, db::FieldType::String, 40);
        d.CreateDataSet();
        const QList<std::pair<QString, QString>> titulos{{u"ID_CARREGTO"_s, u"Código"_s},
                                                         {u"FILIAL"_s, u"Filial"_s},
                                                         {u"DATA"_s, u"Data"_s},
                                                         {u"STATUS_DESC"_s, u"Situação"_s}};
        for (const auto &[campo, titulo] : titulos)
            d.FieldByName(campo).SetDisplayLabel(titulo);
    }
    // Controls are disabled while the rows are replaced, so the grid does not follow each Append
    // and Post.
    d.DisableControls();
    d.EmptyDataSet();
    for (qsizetype i = 0; i < rs.size(); ++i) {
        d.Append();
        d.FieldByName(u"ID_CARREGTO"_s).SetValue(rs.value(i, u"ID_CARREGTO"_s));
        d.FieldByName(u"FILIAL"_s).SetValue(rs.value(i, u"FILIAL"_s));
        d.FieldByName(u"DATA"_s).SetValue(rs.value(i, u"DATA"_s).toDateTime().date());
        d.FieldByName(u"STATUS_DESC"_s).SetValue(rs.value(i, u"STATUS_DESC"_s));
        d.Post();
    }
    d.EnableControls();
    // Selecting the first row, once the controls are enabled again, gives the dataset a current
    // record through currentRowChanged, so Enter right after a search chooses the first load.
    if (!d.IsEmpty())
        dbgPesq->setCurrentIndex(dtsPesq()->index(0, 0));
    dbgPesq->setColumnWidth(0, 80);
    dbgPesq->setColumnWidth(1, 300);
    dbgPesq->setColumnWidth(2, 100);
}

int TfrmPesqCarregtoProntaEntrega::IdCarregto() const
{
    db::Dataset &d = const_cast<TfrmPesqCarregtoProntaEntrega *>(this)->adodtsPesq();
    // Covers a search without rows: the answer is 0, as it is for a null or negative code. The
    // value comes from the current record and does not depend on how the dialog was closed.
    if (!d.Active() || d.IsEmpty())
        return 0;
    return std::max(0, d.FieldByName(u"ID_CARREGTO"_s).AsInteger());
}

void TfrmPesqCarregtoProntaEntrega::dbgPesqDblClick()
{
    // Accepts even when the grid is empty; the caller then gets 0 from IdCarregto().
    accept();
}

bool TfrmPesqCarregtoProntaEntrega::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgPesq && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // Both the main Enter key and the keypad one choose the row. Returning true consumes the
        // key, so neither the grid nor the dialog handles it a second time.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            dbgPesqDblClick();
            return true;
        }
    }
    // Tabbing onto "Localizar" searches, as the typed code is left.
    if (watched == btnLocalizar && event->type() == QEvent::FocusIn) {
        // Only focus arriving by Tab or Shift+Tab searches; focus from the mouse or from code does
        // not. The event still goes on to the base class, so the button takes the focus normally.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason)
            actLocalizarExecute();
    }
    return TfrmTempPesq::eventFilter(watched, event);
}

} // namespace tarvo::retail
