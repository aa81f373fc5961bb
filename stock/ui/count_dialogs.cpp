/*
 * Asks the questions that go with a stock count and handles its goods-type filter. Two small
 * dialogs run modally and keep the pressed button's answer in the form for the caller to read. The
 * K280 form instead works on the caller's dataset: it shows month and year, and on closing
 * validates them, writes them back and sets a flag, but only while the dataset is being edited or
 * inserted. The filter helpers fill a check combo, read the checked codes and store a selection as
 * list positions.
 */
#include "stock/ui/count_dialogs.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/ui/window_opener.h"
#include "inventory/tipos_mercadoria.h"

#include <QAction>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {


QLabel *questionImage(QWidget *parent)
{
    auto *image = new QLabel(parent);
    image->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    image->setAlignment(Qt::AlignTop);
    return image;
}

// A wide button whose caption wraps.
QPushButton *wrappedButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    // A push button does not wrap its own text, so the caption is a label laid out inside it.
    auto *label = new QLabel(text, button);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // The label covers the button and would otherwise be the widget under the mouse; this lets
    // clicks reach the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(button);
    layout->addWidget(label);
    // The button's own text is empty, so assistive tools need the caption given here.
    button->setAccessibleName(text);
    button->setMinimumSize(360, 48);
    return button;
}

// Starts from the widget's current palette so that only the window colour changes. Auto fill makes
// a child widget paint that colour too.
void whiteBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// --- Closing question.

TRySelecaoAlteracaoFechamentoEstoque::TRySelecaoAlteracaoFechamentoEstoque(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RySelecaoAlteracaoFechamentoEstoque"));
    setWindowTitle(QStringLiteral("Selecione Uma Opção"));
    // The flags replace the default ones. The close button stays, so this question can be left
    // without choosing.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    whiteBackground(this);
    btnNaoAlterar = wrappedButton(QStringLiteral("btnNaoAlterar"),
                                  QStringLiteral("Não aplicar no Fechamento do Custo Médio"), this);
    btnApenasItens = wrappedButton(QStringLiteral("btnApenasItens"),
                                   QStringLiteral("Aplicar somente nos itens da contagem"), this);
    btnTodos = wrappedButton(
        QStringLiteral("btnTodos"),
        QStringLiteral("Substituir o Fechamento do Custo Médio com os itens dessa contagem"), this);
    // The numbers are the result the caller gets: 1 leaves the average cost closing alone, 2
    // applies the count to its own items only, 3 replaces the closing with the items of the count.
    connect(btnNaoAlterar, &QPushButton::clicked, this, [this] { btnClick(1); });
    connect(btnApenasItens, &QPushButton::clicked, this, [this] { btnClick(2); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { btnClick(3); });

    auto *question = new QLabel(QStringLiteral("Como aplicar no Fechamento do Custo Médio?"), this);
    auto *right = new QVBoxLayout;
    right->addWidget(question);
    right->addWidget(btnNaoAlterar);
    right->addWidget(btnApenasItens);
    right->addWidget(btnTodos);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(questionImage(this));
    layout->addLayout(right);
}

void TRySelecaoAlteracaoFechamentoEstoque::btnClick(int choice)
{
    // Stored before accept, which ends the exec that the caller is waiting in.
    choice_ = choice;
    accept();
}

// Blocks until the dialog ends and ignores its accepted or rejected code. Closing it from the
// title bar never reaches btnClick, so choice_ keeps its starting value.
int PerguntaAplicacaoFechamentoCustoMedio(QWidget *parent)
{
    TRySelecaoAlteracaoFechamentoEstoque form(parent);
    form.exec();
    return form.choice();
}

// --- Balance question.

TfrmAlteraSaldoAtual::TfrmAlteraSaldoAtual(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAlteraSaldoAtual"));
    setWindowTitle(QStringLiteral(":: Transação avulsa - Alteração em saldo atual ::"));
    // Unlike the closing question, this window asks for a title bar only, without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    whiteBackground(this);
    cxbtnNAO = wrappedButton(
        QStringLiteral("cxbtnNAO"),
        QStringLiteral("NÃO, não desejo que contagem contabilize no saldo ATUAL dos produtos"),
        this);
    cxbtnSIM = wrappedButton(
        QStringLiteral("cxbtnSIM"),
        QStringLiteral("SIM, desejo que a contagem contabilize no saldo ATUAL dos produtos"), this);
    cxbtnNAO->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #C62828; }"));
    cxbtnSIM->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #2E7D32; }"));
    // Both buttons accept the dialog, so the result code does not tell yes from no; only the
    // answer member does.
    connect(cxbtnNAO, &QPushButton::clicked, this, [this] {
        answer = false;
        accept();
    });
    connect(cxbtnSIM, &QPushButton::clicked, this, [this] {
        answer = true;
        accept();
    });

    auto *question = new QLabel(QStringLiteral("Atenção! \nDeseja que a contagem realizada "
                                               "contabilize no saldo ATUAL dos produtos?"),
                                this);
    question->setWordWrap(true);
    auto *right = new QVBoxLayout;
    right->addWidget(question);
    right->addWidget(cxbtnNAO);
    right->addWidget(cxbtnSIM);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(questionImage(this));
    layout->addLayout(right);
}

// --- K280 period.

TfrmTransacaoAvulsaContagemK280::TfrmTransacaoAvulsaContagemK280(db::Database &db,
                                                                 db::Dataset &header,
                                                                 QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), header_(header)
{
    setObjectName(QStringLiteral("frmTransacaoAvulsaContagemK280"));
    setWindowTitle(Caption());
    // Closing destroys the form, and Executa waits for exactly that. The form must therefore be
    // created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Registered under the name that instance() looks up; the destructor removes it under the same
    // name, so the two strings must stay equal.
    ui::registraInstanciaUnica(QStringLiteral("TfrmTransacaoAvulsaContagemK280"), this);
    // The template's own close stays as the action; this form shows it as one button.
    actFechar->setVisible(false);

    dbedtMes = new QLineEdit(this);
    dbedtMes->setObjectName(QStringLiteral("dbedtMes"));
    dbedtMes->setMaxLength(2);
    // The validator only limits typing to numbers. A month such as 13 still gets through and is
    // refused in ValidaPeriodo.
    dbedtMes->setValidator(new QIntValidator(0, 99, dbedtMes));
    dbedtAno = new QLineEdit(this);
    dbedtAno->setObjectName(QStringLiteral("dbedtAno"));
    dbedtAno->setMaxLength(4);
    dbedtAno->setValidator(new QIntValidator(0, 9999, dbedtAno));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, [this] { actFecharExecute(); });

    // A null month or year shows as blank rather than 0, and without a current record both fields
    // stay blank.
    if (header_.Active() && !header_.IsEmpty()) {
        const db::Field &month = header_.FieldByName(QStringLiteral("MES_K280"));
        const db::Field &year = header_.FieldByName(QStringLiteral("ANO_K280"));
        dbedtMes->setText(month.IsNull() ? QString() : QString::number(month.AsInteger()));
        dbedtAno->setText(year.IsNull() ? QString() : QString::number(year.AsInteger()));
    }
    // Outside edit and insert the period can only be looked at. actFecharExecute makes the same
    // test again before it writes anything.
    const bool editing =
        header_.State() == db::DatasetState::Edit || header_.State() == db::DatasetState::Insert;
    dbedtMes->setReadOnly(!editing);
    dbedtAno->setReadOnly(!editing);

    auto *group = new QGroupBox(QStringLiteral("Período de Escrituração - K280"), body());
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Mês"), group));
    // The field was created as a child of the form; adding it to the group's layout makes the
    // group its parent.
    row->addWidget(dbedtMes);
    row->addWidget(new QLabel(QStringLiteral("Ano"), group));
    row->addWidget(dbedtAno);
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(group);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
}

TfrmTransacaoAvulsaContagemK280::~TfrmTransacaoAvulsaContagemK280()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmTransacaoAvulsaContagemK280"), this);
}

QString TfrmTransacaoAvulsaContagemK280::Caption()
{
    return QStringLiteral(":: SPED Fiscal - K280 ::");
}

TfrmTransacaoAvulsaContagemK280 *TfrmTransacaoAvulsaContagemK280::instance()
{
    return ui::instanciaUnica<TfrmTransacaoAvulsaContagemK280>(
        QStringLiteral("TfrmTransacaoAvulsaContagemK280"));
}

// Shows the form and returns only once it has been destroyed. The form keeps references to the
// database and the dataset, so both must live until then. If one is already open it is shown again
// with the dataset it was built on, and the arguments given here are not used.
void TfrmTransacaoAvulsaContagemK280::Executa(db::Database &db, db::Dataset &header,
                                              QWidget *parent)
{
    QPointer<TfrmTransacaoAvulsaContagemK280> form = instance();
    if (!form)
        form = new TfrmTransacaoAvulsaContagemK280(db, header, parent);
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Connected before the form is shown so that its end cannot be missed. Hiding the form would
    // not end the loop; only its destruction does.
    connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    loop.exec();
}

// The reverse of the loading in the constructor: a blank field is stored as null, not 0, and "03"
// is stored as the number 3. The dataset must be in edit or insert, which actFecharExecute checks
// first.
void TfrmTransacaoAvulsaContagemK280::writeBack()
{
    const QString month = dbedtMes->text().trimmed();
    const QString year = dbedtAno->text().trimmed();
    header_.FieldByName(QStringLiteral("MES_K280"))
        .SetValue(month.isEmpty() ? QVariant() : QVariant(month.toInt()));
    header_.FieldByName(QStringLiteral("ANO_K280"))
        .SetValue(year.isEmpty() ? QVariant() : QVariant(year.toInt()));
}

// Accepts a period with both parts or with neither, so leaving both blank is valid. The order
// decides the message: month 13 without a year asks for the year, and only month 13 with a year is
// called invalid.
bool TfrmTransacaoAvulsaContagemK280::ValidaPeriodo()
{
    // An empty field counts as 0.
    const int month = dbedtMes->text().trimmed().toInt();
    const int year = dbedtAno->text().trimmed().toInt();
    // Always returns false, so each rule can show its message, move the focus and leave in one
    // statement.
    const auto refuse = [](const char *text, QLineEdit *field) {
        MensagemSistema(QString::fromUtf8(text), QStringLiteral("I"));
        field->setFocus();
        return false;
    };
    if (year > 0 && month <= 0)
        return refuse("Informe o mês para escrituração do registro!", dbedtMes);
    if (year <= 0 && month > 0)
        return refuse("Informe o ano para escrituração do registro!", dbedtAno);
    if (month > 12)
        return refuse("Informe um MÊS válido!", dbedtMes);
    // The upper limit follows the server's clock, not the workstation's. With the server in 2024,
    // years 2011 to 2025 are accepted.
    const int serverYear = db_.serverDateTime().date().year();
    if (year > 0 && !(year > 2010 && year <= serverYear + 1))
        return refuse("Informe um ANO válido!", dbedtAno);
    return true;
}

// Validation comes before any write, so a refused period leaves the dataset untouched and the form
// open. The accepted values go into the current record but are not posted here.
void TfrmTransacaoAvulsaContagemK280::actFecharExecute()
{
    const bool editing =
        header_.State() == db::DatasetState::Edit || header_.State() == db::DatasetState::Insert;
    if (editing) {
        if (!ValidaPeriodo())
            return;
        writeBack();
        const int month = dbedtMes->text().trimmed().toInt();
        const int year = dbedtAno->text().trimmed().toInt();
        // After validation month and year are either both positive or both zero: 3 and 2024 give
        // S, two blank fields give N.
        header_.FieldByName(QStringLiteral("K280"))
            .SetAsString(year <= 0 || month <= 0 ? QStringLiteral("N") : QStringLiteral("S"));
    }
    // The inherited action does the closing; when nothing is being edited it is the only step.
    TfrmTempNewForm::actFecharExecute();
}

// --- Goods-type filter.

// The same table and default as the goods-type combos of the counting window
// (inventory/ui/ry_custom_combo_tipo_mercadoria.h), read from the inventory rules.
void TRyDBComboTipoMercadoria::Prepare(TRyCheckCombo &combo)
{
    // Cleared first so that preparing the same combo again does not double its items.
    combo.clearItems();
    // The items follow the order of the inventory list, which lets PosicaoTipoMercadoria serve as
    // a combo index below. The key goes in as item data, where GetSelectedCodes reads it.
    for (const inventory::TipoMercadoria &tipo : inventory::TiposMercadoria())
        combo.addCheckItem(tipo.texto, tipo.chave);
    combo.setChecked(inventory::PosicaoTipoMercadoria(QStringLiteral("00")), true);
}

// The codes come in list order, whatever order they were checked in; the list is empty when none
// is checked.
QStringList TRyDBComboTipoMercadoria::GetSelectedCodes(TRyCheckCombo &combo)
{
    QStringList codes;
    for (int i = 0; i < combo.itemCount(); ++i)
        if (combo.isChecked(i))
            codes << combo.itemData(i).toString();
    return codes;
}

// Stores positions in the goods-type list, not the codes themselves, so reordering that list would
// change the meaning of stored filters. Codes at positions 0 and 2 become ";0,2", and an empty
// list becomes just ";".
void TRyDBComboTipoMercadoria::StoreCodes(const Combo &combo, const QStringList &codes)
{
    QStringList positions;
    for (const QString &code : codes)
        positions << QString::number(inventory::PosicaoTipoMercadoria(code));
    combo.dataSet.FieldByName(combo.dataField)
        .SetAsString(QLatin1Char(';') + positions.join(QLatin1Char(',')));
}

// Uses the same code that Prepare checks, so the stored field and a freshly prepared combo agree.
void TRyDBComboTipoMercadoria::StoreDefault(const Combo &combo)
{
    StoreCodes(combo, {QStringLiteral("00")});
}

} // namespace tarvo::stock
