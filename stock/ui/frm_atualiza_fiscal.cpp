/*
 * Keeps two note lists side by side over one filter_, the upper opened with flag N and the lower
 * with S, and moves notes between them through the entries-book functions. A search passes through
 * actLocalizarExecute to AbreListasNotas, which checks the period, fills filter_, reopens both
 * lists and then refreshes the totals. The moves take company, branch and period from filter_, so
 * they act on the last search and not on what the combo shows at that moment. After a move both
 * lists are read again from the database instead of being patched in memory, and an error during
 * it ends in a message and one more reading.
 */
#include "stock/ui/frm_atualiza_fiscal.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

// Pairs a dataset field name with its grid title. The titles hold accents, so they are read as
// UTF-8 where they are used, while the field names are read as Latin-1.
struct Column {
    const char *field;
    const char *caption;
};

// Both grids, in this order.
const Column kColumns[] = {{"DOC", "NF"},
                           {"LANC", "Lanc"},
                           {"DT_EMISSAO", "Dt. Emissão"},
                           {"DT_SAIDA", "Dt. Saída"},
                           {"FANTASIA", "Fornecedor / Cliente"},
                           {"DESCRICAO", "CFO"},
                           {"VR_PRODUTOS", "Vlr. Contábil"},
                           {"BC_ICMS", "BC_ICMS"},
                           {"VR_ICMS", "Vlr. ICMS"},
                           {"ESTOQUE_NF", "Apenas Estoque (NF)"},
                           {"NF_USOCONSUMO", "NF Uso Consumo"}};

// "#,##0.00"
QString money(double value)
{
    return formatFloat(value, 2);
}

// GetUserData fills a struct handed to it; this turns that into a return value, asked for at each
// use and not kept in the window.
db::TRyApplicationContextUserData currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

using db::currentCompany;

} // namespace

TfrmAtualizaFiscal::TfrmAtualizaFiscal(db::Database &db, QWidget *parent)
    : TfrmTempGridToGrid(parent), db_(db), upper_(std::make_unique<db::Dataset>(db)),
      lower_(std::make_unique<db::Dataset>(db))
{
    setObjectName(QStringLiteral("frmAtualizaFiscal"));
    setWindowTitle(Caption());
    upper_->setName(QStringLiteral("NaoAtualizaFiscal_1"));
    lower_->setName(QStringLiteral("AtualizaFiscal"));
    lblGridSup->setText(QStringLiteral("NF's Disponíveis"));
    lblGridInf->setText(QStringLiteral("NF's Selecionadas"));

    auto *top = new QGridLayout;
    auto *lblFilial = new QLabel(QStringLiteral("Filial"), this);
    lblFilial->setObjectName(QStringLiteral("lblFilial"));
    cmbFilial = new QComboBox(this);
    cmbFilial->setObjectName(QStringLiteral("cmbFilial"));
    const app::LookupScope scope = app::lookupScope(db_, currentCompany(), currentUser().userCode);
    // The item data carries the branch code; the search reads that and not the text.
    for (const app::LookupItem &item : app::ComboFiliais(db_, scope, false))
        cmbFilial->addItem(item.text, item.code);
    top->addWidget(lblFilial, 0, 0);
    top->addWidget(cmbFilial, 1, 0);
    // The rows below are inserted into the template's own layout, so the template has to have a
    // QVBoxLayout by now: the cast gives null for another kind.
    auto *main = qobject_cast<QVBoxLayout *>(layout());
    main->insertLayout(0, top);

    auto *totals = new QGridLayout;
    // Puts the caption in row 0 and the value under it in row 1, and returns the value label so
    // that the window can keep it for later updates.
    const auto addTotal = [&](int column, const QString &caption, const QString &name) {
        auto *title = new QLabel(caption, this);
        auto *value = new QLabel(this);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(title, 0, column);
        totals->addWidget(value, 1, column);
        return value;
    };
    lblTotalContabil =
        addTotal(0, QStringLiteral("Total Contábil"), QStringLiteral("lblTotalContabil"));
    lblTotalICMS = addTotal(1, QStringLiteral("Total ICMS"), QStringLiteral("lblTotalICMS"));
    lblTotalBCICMS = addTotal(2, QStringLiteral("Total BC ICMS"), QStringLiteral("lblTotalBCICMS"));
    // Inserting at count() - 1 places the totals just above the last item of the template's
    // layout, which stays at the bottom.
    main->insertLayout(main->count() - 1, totals);

    setDatasets(upper_.get(), lower_.get());
    // Both grids titled before the first search: their columns are the book's, whatever the
    // period.
    QList<db::DatasetModel::Column> columns;
    for (const Column &c : kColumns)
        columns.append({QString::fromLatin1(c.field), QString::fromUtf8(c.caption)});
    for (QTableView *grid : {dbGridMainSup, dbGridMainInf})
        if (auto *model = qobject_cast<db::DatasetModel *>(grid->model()))
            model->setColumns(columns);
}

// The datasets are members and die before the base class does, so the template has to let go of
// them here or it would hold dangling pointers during its own destruction.
TfrmAtualizaFiscal::~TfrmAtualizaFiscal()
{
    setDatasets(nullptr, nullptr);
}

QString TfrmAtualizaFiscal::Caption()
{
    return QStringLiteral(" :: Composição Livro de Entradas :: ");
}

void TfrmAtualizaFiscal::showEvent(QShowEvent *event)
{
    TfrmTempGridToGrid::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; skipping them keeps the chosen branch and the totals on the screen.
    if (!event->spontaneous())
        FormShow();
}

void TfrmAtualizaFiscal::FormShow()
{
    lblTotalContabil->clear();
    lblTotalICMS->clear();
    lblTotalBCICMS->clear();
    // findData gives -1 when there is no branch 1; the combo is then left without a choice, and
    // actLocalizarExecute asks for one.
    cmbFilial->setCurrentIndex(cmbFilial->findData(1));
}

// Runs the template's own checks first, then the branch check, and opens the lists last. An Error
// from the database turns into a message and a false result, so nothing of it reaches the caller.
bool TfrmAtualizaFiscal::actLocalizarExecute()
{
    if (!TfrmTempGridToGrid::actLocalizarExecute())
        return false;
    if (cmbFilial->currentIndex() < 0 || cmbFilial->currentData().isNull()) {
        MensagemSistema(QStringLiteral("Favor informar a filial!"), QStringLiteral("I"));
        return false;
    }
    try {
        return AbreListasNotas();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return false;
    }
}

bool TfrmAtualizaFiscal::AbreListasNotas()
{
    // Both dates are checked before filter_ is touched, so a period that can't be read leaves the
    // former filter and lists in place.
    const std::optional<QString> first = DataParaSQL(mskDtIni->text());
    if (!first)
        return false;
    const std::optional<QString> last = DataParaSQL(mskDtFim->text());
    if (!last)
        return false;
    filter_.company = currentCompany();
    filter_.branch = cmbFilial->currentData().toInt();
    // DataParaSQL's text is read back as year-month-day: "2024-03-05" becomes 5 March 2024.
    filter_.first = QDate::fromString(*first, QStringLiteral("yyyy-MM-dd"));
    filter_.last = QDate::fromString(*last, QStringLiteral("yyyy-MM-dd"));
    AbreListaNotasLivro(*upper_, filter_, QStringLiteral("N"));
    labelColumns(*upper_);
    AbreListaNotasLivro(*lower_, filter_, QStringLiteral("S"));
    labelColumns(*lower_);
    AtualizaTotaisLivro();
    return true;
}

void TfrmAtualizaFiscal::labelColumns(db::Dataset &list)
{
    // A field the list does not have is passed over.
    for (const Column &c : kColumns) {
        if (db::Field *field = list.FindField(QString::fromLatin1(c.field)))
            field->SetDisplayLabel(QString::fromUtf8(c.caption));
    }
}

void TfrmAtualizaFiscal::AtualizaTotaisLivro()
{
    // The stock:: prefix is needed: this method has the same name and would hide the free
    // function.
    const TotaisLivro totals = stock::AtualizaTotaisLivro(db_, filter_);
    lblTotalContabil->setText(money(totals.contabil));
    lblTotalICMS->setText(money(totals.icms));
    lblTotalBCICMS->setText(money(totals.bcIcms));
}

void TfrmAtualizaFiscal::MoveRegistros(Movimento movimento)
{
    try {
        switch (movimento) {
        case Movimento::Baixo:
            moveOne(true);
            break;
        case Movimento::Cima:
            moveOne(false);
            break;
        case Movimento::TodosBaixo:
            moveAll(true);
            break;
        case Movimento::TodosCima:
            moveAll(false);
            break;
        }
    } catch (const Error &e) {
        // Nothing of the move remains: the lists show the notes as they stand.
        MensagemSistema(e.message(), QStringLiteral("E"));
        // The second reading has its own catch, because an exception thrown inside the outer
        // handler would leave this method.
        try {
            AbreListasNotas();
        } catch (const Error &again) {
            MensagemSistema(again.message(), QStringLiteral("E"));
        }
    }
}

void TfrmAtualizaFiscal::moveOne(bool down)
{
    db::Dataset &source = down ? *upper_ : *lower_;
    // Position and note number are read before the move, since AbreListasNotas reopens the source
    // list and the current row is lost.
    const int recNo = source.RecNo();
    const int lanc = source.FieldByName(QStringLiteral("LANC")).AsInteger();
    const db::TRyApplicationContextUserData user = currentUser();
    if (down) {
        MoveNotaParaLivro(db_, filter_.company, filter_.branch, lanc, user.nickname);
    } else {
        // Asked before the move, so that no transaction stays open while the user reads.
        const FinanceiroNota payable = ConsultaFinanceiroNota(db_, filter_.company, lanc);
        // The question is put only for a payable that exists and is unpaid; otherwise cancel stays
        // false and the note moves without touching it.
        const bool cancel =
            payable.exists && !payable.paid &&
            ConfirmacaoSistema(QStringLiteral("Deseja cancelar o financeiro CP vinculado a esta "
                                              "NF ?\nATENÇÃO : O cancelamento não poderá ser "
                                              "desfeito !"),
                               QStringLiteral("N"));
        MoveNotaForaLivro(db_, filter_.company, filter_.branch, lanc, user.nickname, cancel,
                          user.name);
    }
    AbreListasNotas();
    // Goes back to the same place in the list. With row 5 of 5 moved, 4 rows remain and min(5, 4)
    // selects row 4; with row 2 moved, row 2 is selected again. An empty list has no row to
    // select.
    if (!source.IsEmpty())
        source.SetRecNo(qMin(recNo, source.RecordCount()));
}

// Works on the whole of filter_, whichever rows are selected, and goes ahead only after a
// confirmation. The position is not restored, as in moveOne, because the source list has been
// emptied into the other.
void TfrmAtualizaFiscal::moveAll(bool down)
{
    const QString question =
        down
            ? QStringLiteral("Tem certeza que deseja alterar todas as notas como Atualiza Fiscal ?")
            : QStringLiteral(
                  "Tem certeza que deseja alterar todas as notas como Não Atualiza Fiscal ?");
    if (!ConfirmacaoSistema(question, QStringLiteral("N")))
        return;
    const QString user = currentUser().nickname;
    if (down)
        MoveTodasParaLivro(db_, filter_, user);
    else
        MoveTodasForaLivro(db_, filter_, user);
    AbreListasNotas();
}

void TfrmAtualizaFiscal::actFecharExecute()
{
    upper_->Close();
    lower_->Close();
    TfrmTempGridToGrid::actFecharExecute();
}

} // namespace tarvo::stock
