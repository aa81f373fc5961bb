/*
 * Collects the file, layout, branch, default codes and payment form mapping of a capture and hands
 * them over as one parameter object. The constructor creates the widgets first and then fills the
 * lists from the database. List items carry their code as a prefix of the text, and Parametros
 * reads the codes back from there, so no separate list of codes is kept. The click handler asks
 * for confirmation, runs the capture and shows its log, its interruption and its closing message.
 */
#include "retail/ui/frm_cap_mov_pdv.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

QComboBox *combo(QWidget *parent, const QString &nome, int largura)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setMinimumWidth(largura);
    return c;
}

// The validator limits the field to digits up to 99999999, and having the field as its parent it
// is destroyed with it.
QLineEdit *numero(QWidget *parent, const QString &nome, const QString &inicial)
{
    auto *e = new QLineEdit(inicial, parent);
    e->setObjectName(nome);
    e->setValidator(new QIntValidator(0, 99999999, e));
    e->setMaximumWidth(110);
    return e;
}

// The code before the first '-' of a list item.
int codigoDoItem(const QComboBox *c)
{
    // "003-CHEQUE" gives 3. With nothing selected the text is empty and the result is 0, so 0
    // means no choice. Dashes later in the description do no harm, because the text is cut at the
    // first one.
    return c->currentText().section(u'-', 0, 0).trimmed().toInt();
}

} // namespace

std::function<QString(QWidget *, const QString &)> &TfrmCapMovPDV::EscolheArquivo()
{
    // One function object serves the whole program and is returned by reference, so assigning to
    // the result replaces the dialog for the windows already open too.
    static std::function<QString(QWidget *, const QString &)> escolhe =
        [](QWidget *parent, const QString &filtro) {
            return QFileDialog::getOpenFileName(parent, u"Arquivo"_s, QString(), filtro);
        };
    return escolhe;
}

TfrmCapMovPDV::TfrmCapMovPDV(QWidget *parent)
    : TfrmCapMovPDV(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCapMovPDV::TfrmCapMovPDV(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmCapMovPDV"_s);
    setWindowTitle(Caption());
    actFechar->setText(u"&Fechar"_s);
    // Has to come first: the lists filled below are created there, and their pointers are null
    // until then.
    montaCampos();
    // The branches and the back office's payment forms, in their tables' order.
    QSqlQuery filiais = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? "
                                 "ORDER BY COD_DIV"_s,
                                 {db::currentCompany()});
    // The code is padded to three digits, so branch 7 starts with "007-". The dash is what
    // codigoDoItem cuts at and must stay in the text.
    while (filiais.next())
        cbFilial->addItem(u"%1-%2"_s.arg(filiais.value(0).toInt(), 3, 10, QChar(u'0'))
                              .arg(filiais.value(1).toString().trimmed()));
    QStringList formas;
    QSqlQuery fpg = db_.exec(u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ? ORDER BY "
                             "COD_FPG"_s,
                             {db::currentCompany()});
    while (fpg.next())
        formas << u"%1-%2"_s.arg(fpg.value(0).toInt(), 3, 10, QChar(u'0'))
                      .arg(fpg.value(1).toString().trimmed());
    // These are positions in the list ordered by code, not payment codes: 1 selects the second
    // form of the company, whatever its code is.
    const std::pair<QComboBox *, int> iniciais[] = {
        {cbDinheiro, 1}, {cbCartao, 3}, {cbCheque, 0}, {cbTicket, 2}, {cbConvenio, 5}};
    for (const auto &[c, posicao] : iniciais) {
        c->addItems(formas);
        // With three forms, positions 0 to 2 are selected, while the card (3) and the convênio (5)
        // get -1 and show nothing. Parametros then sends 0 for those two.
        c->setCurrentIndex(posicao < formas.size() ? posicao : -1);
    }
}

void TfrmCapMovPDV::montaCampos()
{
    auto *layout = new QVBoxLayout(body());
    auto *campos = new QFormLayout;
    auto *arquivo = new QHBoxLayout;
    edtArquivo = new QLineEdit(body());
    edtArquivo->setObjectName(u"edtArquivo"_s);
    edtArquivo->setMinimumWidth(420);
    arquivo->addWidget(edtArquivo, 1);
    btnArquivo = new QToolButton(body());
    btnArquivo->setObjectName(u"btnArquivo"_s);
    btnArquivo->setText(u"..."_s);
    connect(btnArquivo, &QToolButton::clicked, this, [this] {
        // The layout list is created further down, which is fine because this runs on a click,
        // after construction. The second layout lists files of every extension, the others just
        // *.txt.
        const QString filtro = cbTipoLayout->currentIndex() == 1 ? u"*.*"_s : u"*.txt"_s;
        const QString escolhido = EscolheArquivo()(this, filtro);
        // An empty answer means the dialog was cancelled, and the path already typed is kept.
        if (!escolhido.isEmpty())
            edtArquivo->setText(escolhido);
    });
    arquivo->addWidget(btnArquivo);
    campos->addRow(u"Arquivo"_s, arquivo);
    cbTipoLayout = combo(body(), u"cbTipoLayout"_s, 200);
    // The order matters: Parametros casts the position to LayoutCaptura, and the browse button
    // tests for position 1. A new layout has to keep these positions in step with the enumeration.
    cbTipoLayout->addItems({u"Padrão Tarvo"_s, u"Criare (MG)"_s, u"Avance(MG)"_s});
    campos->addRow(u"Tipo Layout"_s, cbTipoLayout);
    cbFilial = combo(body(), u"cbFilial"_s, 320);
    campos->addRow(u"Filial"_s, cbFilial);
    edtVendedor = numero(body(), u"edtVendedor"_s, u"99"_s);
    campos->addRow(u"Vendedor Padrão"_s, edtVendedor);
    edtCliente = numero(body(), u"edtCliente"_s, u"999999"_s);
    connect(edtCliente, &QLineEdit::editingFinished, this, [this] {
        if (edtCliente->text().trimmed().isEmpty())
            edtCliente->setText(u"999999"_s);
    });
    campos->addRow(u"Cliente Consumidor"_s, edtCliente);
    layout->addLayout(campos);

    auto *grupo = new QGroupBox(u"Formas de Pagto (Retaguarda X PDV)"_s, body());
    grupo->setObjectName(u"grbFormas"_s);
    auto *grade = new QGridLayout(grupo);
    // The table holds the addresses of the member pointers, so the loop can create each list and
    // store it in its member. A further payment form needs a row here, a starting position in the
    // constructor and a line in Parametros.
    const struct {
        QComboBox **destino;
        const char16_t *rotulo;
        const char16_t *nome;
    } formas[] = {{&cbDinheiro, u"PDV-Dinheiro", u"cbDinheiro"},
                  {&cbCartao, u"PDV-Cartão", u"cbCartao"},
                  {&cbCheque, u"PDV-Cheque", u"cbCheque"},
                  {&cbTicket, u"PDV-Ticket", u"cbTicket"},
                  {&cbConvenio, u"PDV-Convênio", u"cbConvenio"}};
    int linha = 0;
    for (const auto &f : formas) {
        *f.destino = combo(grupo, QString::fromUtf16(f.nome), 260);
        grade->addWidget(new QLabel(QString::fromUtf16(f.rotulo), grupo), linha, 0);
        // The row advances here, after the label was placed, so that label and list share one row.
        grade->addWidget(*f.destino, linha++, 1);
    }
    layout->addWidget(grupo);
    layout->addWidget(new QLabel(u"Log da Execução"_s, body()));
    memLog = new QPlainTextEdit(body());
    memLog->setObjectName(u"memLog"_s);
    memLog->setReadOnly(true);
    memLog->setMinimumHeight(120);
    layout->addWidget(memLog, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnCapturar = new QPushButton(u"&Capturar"_s, body());
    btnCapturar->setObjectName(u"btnCapturar"_s);
    connect(btnCapturar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCapturarClick(); }); });
    botoes->addWidget(btnCapturar);
    layout->addLayout(botoes);
}

TfrmCapMovPDV::~TfrmCapMovPDV() = default;

QString TfrmCapMovPDV::Caption()
{
    return u":: Captura Movimento PDV ::"_s;
}

// Takes a snapshot of the widgets, plus the company and nickname of the session. It does no
// checking of its own, so an empty path or a code of 0 goes to the capture as it is.
ParametrosCaptura TfrmCapMovPDV::Parametros() const
{
    ParametrosCaptura p;
    p.empresa = db::currentCompany();
    p.filial = codigoDoItem(cbFilial);
    // qMax turns "nothing selected" (-1) into the first layout, so the cast does not receive a
    // negative value.
    p.layout = static_cast<LayoutCaptura>(qMax(0, cbTipoLayout->currentIndex()));
    p.arquivo = edtArquivo->text().trimmed();
    p.vendedorPadrao = edtVendedor->text().toInt();
    // A blank customer falls back to 999999, whereas a blank seller above becomes 0 through toInt.
    p.clienteConsumidor = edtCliente->text().trimmed().isEmpty() ? 999999 : edtCliente->text().toInt();
    p.formaDinheiro = codigoDoItem(cbDinheiro);
    p.formaCartao = codigoDoItem(cbCartao);
    p.formaCheque = codigoDoItem(cbCheque);
    p.formaTicket = codigoDoItem(cbTicket);
    p.formaConvenio = codigoDoItem(cbConvenio);
    p.apelidoUsuario = db::currentNickname();
    return p;
}

void TfrmCapMovPDV::btnCapturarClick()
{
    if (!ConfirmacaoSistema(u"Confirma a captura do arquivo selecionado ?"_s, u"N"_s))
        return;
    const ResultadoCaptura r = CapturaMovimentoPDV(db_, Parametros());
    // Lines are added below those of earlier runs, since the log is not cleared between captures.
    for (const QString &linha : r.log)
        memLog->appendPlainText(linha);
    if (r.interrompida)
        stbPainel0->setText(u"Captura interrompida..."_s);
    // An empty message means there is nothing to announce; otherwise the capture also chooses the
    // type of the box.
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.tipoMensagem);
}

} // namespace tarvo::retail
