/*
 * Three dialogs serve the manual invoice window, and each gives its result back in its own way.
 * The remarks dialog writes straight into the caller's header record while the user types. The
 * invoice search keeps a copy of the criteria once they pass validation and only then accepts. The
 * list of unprinted entries leaves the chosen codes in two public fields, which stay 0 when no row
 * was taken. The search and the list read the database only while being constructed.
 */
#include "invoicing/ui/nota_digitada_dialogos.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

// The header is held by reference, so the caller's record must outlive the dialog.
TfrmNFObsCorpoNF::TfrmNFObsCorpoNF(RegistroNf &cabecalho, QWidget *parent)
    : QDialog(parent), cabecalho_(cabecalho)
{
    setObjectName(u"frmNFObsCorpoNF"_s);
    setWindowTitle(u":: Observação do Corpo da NF ::"_s);
    memObs = new QPlainTextEdit(this);
    memObs->setObjectName(u"memObs"_s);
    // Loaded before textChanged is connected, so merely opening the dialog neither cuts nor
    // rewrites the stored remark.
    memObs->setPlainText(cabecalho_.value(u"OBS_CORPONF"_s).toString());
    auto *fechar = new QPushButton(u"&Fechar"_s, this);
    auto *layout = new QVBoxLayout(this);
    auto *rotulo = new QLabel(
        u"Digite abaixo o texto a ser impresso no corpo da NF , logo após os itens da NF."_s, this);
    rotulo->setWordWrap(true);
    layout->addWidget(rotulo);
    layout->addWidget(memObs, 1);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    connect(memObs, &QPlainTextEdit::textChanged, this, [this] {
        QString t = memObs->toPlainText();
        // The cut is made on the whole text: with 250 characters present, pasting 10 gives 260 and
        // the last 5 are dropped, even if the paste went in the middle.
        if (t.size() > 255) {
            t.truncate(255);
            // Without the blocker, setPlainText would emit textChanged and enter this handler
            // again.
            const QSignalBlocker b(memObs);
            memObs->setPlainText(t);
            // Replacing the text sends the cursor to the start, and the next key typed would land
            // before the remark.
            memObs->moveCursor(QTextCursor::End);
        }
        // Stored on each change, so every way of closing, Esc included, keeps the edits: the
        // dialog has no cancel.
        cabecalho_.set(u"OBS_CORPONF"_s, t);
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmPesqNf::TfrmPesqNf(db::Database &db, int empresa, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmPesqNf"_s);
    setWindowTitle(u":: Pesquisa NF ::"_s);
    pgcPesquisa = new QTabWidget(this);
    auto *paginaNf = new QWidget;
    dbLckFilial = new QComboBox;
    dbLckFilial->setObjectName(u"dbLckFilial"_s);
    QSqlQuery q = db.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                          " ORDER BY COD_DIV"_s,
                          {empresa});
    // A branch 2 called "MATRIZ  " is listed as "2-MATRIZ" and carries 2 as item data, which is
    // what the search reads. The two-argument arg() fills both markers in one pass, so a "%1"
    // inside a name stays as it is.
    while (q.next())
        dbLckFilial->addItem(u"%1-%2"_s.arg(q.value(0).toString(), q.value(1).toString().trimmed()),
                             q.value(0));
    // Each call makes a new validator owned by the dialog. The pattern also matches an empty text,
    // so a blank field is not stopped here but left to ValidaPesquisaNF.
    const auto digitos = [this] {
        return new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this);
    };
    edtNF = new QLineEdit;
    edtNF->setObjectName(u"edtNF"_s);
    edtNF->setValidator(digitos());
    edtSerie = new QLineEdit;
    edtSerie->setObjectName(u"edtSerie"_s);
    // textEdited fires for the user's edits only, so the setText below does not call this handler
    // again.
    connect(edtSerie, &QLineEdit::textEdited, this, [this](const QString &t) {
        edtSerie->setText(t.toUpper());
    });
    auto *formNf = new QFormLayout(paginaNf);
    formNf->addRow(u"Filial"_s, dbLckFilial);
    formNf->addRow(u"NF"_s, edtNF);
    formNf->addRow(u"Série"_s, edtSerie);
    auto *paginaChave = new QWidget;
    edtChave = new QLineEdit;
    edtChave->setObjectName(u"edtChave"_s);
    edtChave->setValidator(digitos());
    auto *formChave = new QFormLayout(paginaChave);
    formChave->addRow(u"Chave"_s, edtChave);
    // The order of the tabs matters: btnPesquisarClick takes index 1 to mean the access key page.
    pgcPesquisa->addTab(paginaNf, u"&Nota Fiscal"_s);
    pgcPesquisa->addTab(paginaChave, u"Chave de &Acesso"_s);
    auto *pesquisar = new QPushButton(u"Pesquisar"_s, this);
    pesquisar->setShortcut(QKeySequence(u"Ctrl+P"_s));
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(pesquisar);
    base->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPesquisa);
    layout->addLayout(base);
    connect(pesquisar, &QPushButton::clicked, this, &TfrmPesqNf::btnPesquisarClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmPesqNf::btnPesquisarClick()
{
    const bool chave = pgcPesquisa->currentIndex() == 1;
    // The fields of both pages are copied whichever one is showing; the "CA" or "NF" type tells
    // which of them count. With no branch listed, currentData() is invalid and the branch becomes
    // 0.
    PesquisaNf p{chave ? u"CA"_s : u"NF"_s, dbLckFilial->currentData().toInt(),
                 edtNF->text().trimmed(), edtSerie->text().trimmed(), edtChave->text().trimmed()};
    // A refusal leaves the dialog open with what was typed, and resultado_ is not touched.
    if (const std::optional<RecusaNf> r = ValidaPesquisaNF(p, chave)) {
        MensagemSistema(r->mensagem, QString(r->tipo));
        return;
    }
    resultado_ = p;
    accept();
}

TF_cons_lanc::TF_cons_lanc(db::Database &db, int empresa, QWidget *parent)
    : QDialog(parent), linhas_(LancamentosNaoImpressos(db, empresa))
{
    setObjectName(u"F_cons_lanc"_s);
    setWindowTitle(u"Lançamentos não impressos"_s);
    // Row r of the grid is linhas_[r], and Escolhe depends on that, so the grid must not be sorted
    // or filtered on its own.
    grdLanc = new QTableWidget(int(linhas_.size()), 7, this);
    grdLanc->setObjectName(u"grdLanc"_s);
    grdLanc->setHorizontalHeaderLabels({u"Lancto"_s, u"Cliente"_s, u"Razão Social"_s,
                                        u"Nome Fantasia"_s, u"Cidade"_s, u"UF"_s, u"Vlr. NF"_s});
    grdLanc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLanc->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < int(linhas_.size()); ++r) {
        const LancamentoNaoImpresso &l = linhas_[size_t(r)];
        const QStringList textos{QString::number(l.codLanc), QString::number(l.codigo),
                                 l.razaoSocial, l.nomeFantasia, l.cidade, l.uf,
                                 formatFloat(u"0.00"_s, l.vrNf)};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            // Right-aligns the two code columns and the value, columns 0, 1 and 6.
            if (c <= 1 || c == 6)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdLanc->setItem(r, c, cel);
        }
    }
    auto *ok = new QPushButton(u"OK"_s, this);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    auto *base = new QHBoxLayout;
    base->addStretch();
    base->addWidget(ok);
    base->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdLanc, 1);
    layout->addLayout(base);
    // "OK", "Fechar" and a double click all take the current row, as the list always did.
    connect(ok, &QPushButton::clicked, this, &TF_cons_lanc::Escolhe);
    connect(fechar, &QPushButton::clicked, this, &TF_cons_lanc::Escolhe);
    connect(grdLanc, &QTableWidget::cellDoubleClicked, this, &TF_cons_lanc::Escolhe);
}

void TF_cons_lanc::Escolhe()
{
    const int r = grdLanc->currentRow();
    // With an empty list or no current row, currentRow() is -1 and both codes stay 0, yet the
    // dialog still accepts. Callers should test CodLancSelecionado, not the result of exec().
    if (r >= 0 && r < int(linhas_.size())) {
        CodLancSelecionado = linhas_[size_t(r)].codLanc;
        CodDivSelecionada = linhas_[size_t(r)].codDiv;
    }
    accept();
}

} // namespace tarvo::invoicing
