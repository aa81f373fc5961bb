/*
 * Holds two dialogs and the graphic print of a single order. TfrmImprimePedidos turns the chosen
 * kind of selection into a list of order numbers, passes it to ImprimePedidosVenda and, after the
 * run, reports PDF files and refreshes the order list. Its output choice lives in formaImpressao,
 * shared by all instances and read through FormaImpressaoPedido. TfrmTipoImpPedSep1 prints nothing
 * itself: it writes its choices into a SelecaoSeparacao owned by the caller and closes.
 */
#include "sales/ui/frm_imprime_pedidos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/itens_romaneio.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/parametros_venda.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/impressao_grafica_pedido_print.h"
#include "sales/ui/saida_relatorio_pedido.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Index of the chosen output button, in the order the constructor creates them. It sits outside
// the class so that the static FormaImpressaoPedido can answer without a dialog instance.
int formaImpressao = 0;

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// Accepts at most nine digits: 999999999 still fits an int, so the later toInt() calls cannot
// overflow on typed text. An empty field also passes the validator, which is why
// ValidaIntervaloPedidos gets the raw texts before printing.
QLineEdit *campoNumero(const char *nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), e));
    e->setMaximumWidth(110);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

// An empty design name means there is no graphic print, and the call ends without output. The
// user's name is looked up only for a design that ModeloImprimeUsuario accepts; others get an
// empty string.
void ImprimeGraficoPedidoLista(db::Database &db, int company, int pedido)
{
    const QString modelo = ModeloImpressaoAposGravar(LeParametrosImpressaoGrafica(db));
    if (!modelo.isEmpty())
        EmitePedidoGrafico(db, company, pedido, modelo,
                           ModeloImprimeUsuario(modelo) ? usuarioAtual().name : QString());
}

TfrmImprimePedidos::TfrmImprimePedidos(TF_orcamentos *lista, QWidget *parent)
    : TfrmTempNewForm(parent), lista_(lista)
{
    setObjectName(u"frmImprimePedidos"_s);
    setWindowTitle(u":: Impressão de Pedidos ::"_s);
    stbPainel0->setText(u"UF_frmImprimePedidos"_s);
    // The inherited toolbar brings record-editing actions that have no use here. They are hidden,
    // not deleted, since they belong to the base form; actFechar stays and marks where Imprimir is
    // inserted.
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar,
                       actGrid, actLocalizar})
        if (a)
            a->setVisible(false);
    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    actImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    tlbButton->insertAction(actFechar, actImprimir);
    // The dialog closes only when the print reports true. After a refusal it stays open with the
    // user's entries, ready for correction.
    connect(actImprimir, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            if (actImprimirExecute())
                close();
        });
    });

    auto *layout = new QVBoxLayout(body());
    auto *tipo = new QGroupBox(u"Tipo de Impressão"_s, body());
    tipo->setObjectName(u"rdgImpPedidos"_s);
    auto *tipoLayout = new QHBoxLayout(tipo);
    rdgImpIntervalo = new QRadioButton(u"Intervalo de Pedidos"_s, tipo);
    rdgImpRomaneio = new QRadioButton(u"Romaneio de Carga"_s, tipo);
    rdgImpTodos = new QRadioButton(u"Todos da Tela"_s, tipo);
    // A change of choice emits toggled twice, once for the button switched off and once for the
    // one switched on; the test on `on` keeps a single update. Unlike clicked, toggled also fires
    // when code changes the choice.
    for (QRadioButton *r : {rdgImpIntervalo, rdgImpRomaneio, rdgImpTodos}) {
        tipoLayout->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                tipoAlterado();
        });
    }
    layout->addWidget(tipo);

    grbIntervalo = new QGroupBox(u"Intervalo"_s, body());
    auto *intervalo = new QHBoxLayout(grbIntervalo);
    edtIntervaloIni = campoNumero("edtIntervaloIni", grbIntervalo);
    edtIntervaloFim = campoNumero("edtIntervaloFim", grbIntervalo);
    intervalo->addWidget(new QLabel(u"De"_s, grbIntervalo));
    intervalo->addWidget(edtIntervaloIni);
    intervalo->addWidget(new QLabel(u"Até"_s, grbIntervalo));
    intervalo->addWidget(edtIntervaloFim);
    intervalo->addStretch();
    // Typing the start number sets the end to it.
    connect(edtIntervaloIni, &QLineEdit::textEdited, edtIntervaloFim, &QLineEdit::setText);
    layout->addWidget(grbIntervalo);

    grbRomaneio = new QGroupBox(u"Número do Romaneio"_s, body());
    auto *romaneio = new QHBoxLayout(grbRomaneio);
    edtNumRomaneio = campoNumero("edtNumRomaneio", grbRomaneio);
    romaneio->addWidget(edtNumRomaneio);
    romaneio->addStretch();
    layout->addWidget(grbRomaneio);

    rdgFormaImp = new QGroupBox(u"Forma de Impressão"_s, body());
    rdgFormaImp->setObjectName(u"rdgFormaImp"_s);
    auto *forma = new QHBoxLayout(rdgFormaImp);
    int indice = 0;
    for (const QString &texto : {u"Impressora"_s, u"Tela"_s, u"PDF"_s}) {
        auto *r = new QRadioButton(texto, rdgFormaImp);
        r->setChecked(indice == 0);
        forma->addWidget(r);
        // indice is captured by value, so the three buttons store 0, 1 and 2; a reference would
        // leave them all pointing at a finished local. The signal is clicked, so the setChecked
        // above does not write formaImpressao.
        connect(r, &QRadioButton::clicked, this, [indice] { formaImpressao = indice; });
        ++indice;
    }
    layout->addWidget(rdgFormaImp);
    layout->addStretch();

    rdgImpIntervalo->setChecked(true);
    tipoAlterado();
    resize(620, 300);
}

int TfrmImprimePedidos::FormaImpressaoPedido() { return formaImpressao; }

// Intervalo is the fallback when neither of the other two buttons is checked.
TipoImpressaoPedidos TfrmImprimePedidos::Tipo() const
{
    if (rdgImpRomaneio->isChecked())
        return TipoImpressaoPedidos::Romaneio;
    if (rdgImpTodos->isChecked())
        return TipoImpressaoPedidos::TodosDaTela;
    return TipoImpressaoPedidos::Intervalo;
}

void TfrmImprimePedidos::tipoAlterado()
{
    grbIntervalo->setVisible(Tipo() == TipoImpressaoPedidos::Intervalo);
    grbRomaneio->setVisible(Tipo() == TipoImpressaoPedidos::Romaneio);
}

void TfrmImprimePedidos::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    formaImpressao = 0;
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    // The output choice matters only for layout "21", so the parameter is read on showing and the
    // group hidden for other layouts.
    rdgFormaImp->setVisible(ParametrosVenda::le(db).TIPO_IMP_PED_VDA.trimmed() == u"21"_s);
    // isVisible() is true only once the dialog itself is visible, so this test belongs here and
    // not in the constructor.
    if (grbIntervalo->isVisible())
        edtIntervaloIni->setFocus();
}

// Shows the message, then empties the field and returns the focus to it. Clearing by code emits no
// textEdited, so emptying the start number leaves the end number as it was. A null campo gives the
// message alone.
void TfrmImprimePedidos::recusa(const QString &texto, QLineEdit *campo)
{
    MensagemSistema(texto, u"I"_s);
    if (campo) {
        campo->clear();
        campo->setFocus();
    }
}

// Works in two stages: the switch only collects order numbers, and the print starts after it. Each
// early return false therefore happens before anything is printed.
bool TfrmImprimePedidos::actImprimirExecute()
{
    const TipoImpressaoPedidos tipo = Tipo();
    // An empty text means the input is valid. The check runs before the numbers are converted, as
    // toInt() would turn an empty field into 0.
    const QString invalido = ValidaIntervaloPedidos(tipo, edtIntervaloIni->text(),
                                                    edtIntervaloFim->text(),
                                                    edtNumRomaneio->text());
    if (!invalido.isEmpty()) {
        MensagemSistema(invalido, u"I"_s);
        return false;
    }
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    const int company = db::currentCompany();
    QList<int> pedidos;
    switch (tipo) {
    case TipoImpressaoPedidos::Intervalo:
        pedidos = PedidosDoIntervalo(db, company, edtIntervaloIni->text().toInt(),
                                     edtIntervaloFim->text().toInt());
        if (pedidos.isEmpty()) {
            recusa(u"Não existem pedidos para impressão dentro do intervalo informado!"_s,
                   edtIntervaloIni);
            return false;
        }
        break;
    case TipoImpressaoPedidos::Romaneio:
        pedidos = logistics::PedidosDoRomaneio(db, company, edtNumRomaneio->text().toInt());
        if (pedidos.isEmpty()) {
            recusa(u"Não existem pedidos para impressão dentro do romaneio informado!"_s,
                   edtNumRomaneio);
            return false;
        }
        break;
    case TipoImpressaoPedidos::TodosDaTela: {
        const ParametrosVenda pv = ParametrosVenda::le(db);
        // With this parameter at "S" the whole option is refused; the list is not filtered down to
        // the orders that would be allowed.
        if (pv.IMP_APENAS_PEDIDO_FINALIZ == u"S"_s) {
            MensagemSistema(u"Não é permitida a impressão de pedidos não faturados."_s, u"I"_s);
            return false;
        }
        // No list, a closed dataset and an empty one are treated alike. The order of the tests
        // matters: the pointer is checked before it is used.
        db::Dataset *d = lista_ ? &lista_->adodtsPedidos : nullptr;
        if (!d || !d->Active() || d->IsEmpty()) {
            MensagemSistema(u"Não existem pedidos em aberto para impressão!"_s, u"I"_s);
            return false;
        }
        struct Linha {
            int pedido;
            QString cidade, cliente;
        };
        QList<Linha> linhas;
        // COD_PED is required. City and customer are optional: FindField may give null, and the
        // texts then stay empty, which makes them equal when sorting.
        const db::Field &ped = d->FieldByName(u"COD_PED"_s);
        const db::Field *cid = d->FindField(u"CIDADE"_s);
        const db::Field *cli = d->FindField(u"NOME_CLI"_s);
        // Copies the rows by index, so the sort below works on linhas and not on the dataset
        // behind the user's list.
        for (int row = 0; row < d->RecordCount(); ++row)
            linhas << Linha{d->valueAt(row, ped).toInt(),
                            cid ? d->valueAt(row, *cid).toString() : QString(),
                            cli ? d->valueAt(row, *cli).toString() : QString()};
        // The list's own sort stays as the user left it; only the print goes by city.
        if (pv.ORDEM_IMP_PEDIDO == 1)
            std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
                // Compares the city first and the customer only within one city: B/X, A/Z, A/Y
                // prints as A/Y, A/Z, B/X. Rows equal in both keep their order from the list,
                // thanks to the stable sort. QString's < goes by character codes, so capitals come
                // before small letters.
                return std::tie(a.cidade, a.cliente) < std::tie(b.cidade, b.cliente);
            });
        // Only this kind asks for confirmation, since its size depends on what the list happens to
        // show. Declining keeps the dialog open.
        if (!ConfirmacaoSistema(u"Confirma impressão de TODOS os pedidos da tela?"_s, u"N"_s))
            return false;
        for (const Linha &l : linhas)
            pedidos << l.pedido;
        break;
    }
    }
    // Must exist before the print starts and stay alive until the messages below, because pdfs is
    // a reference taken from it after the run.
    const ColetaPdfsPedido coleta;
    ImprimePedidosVenda(db, company, usuarioAtual().userCode, pedidos,
                        [&](int pedido, const QString &) {
                            ImprimeGraficoPedidoLista(db, company, pedido);
                        });
    // A PDF run writes without a dialog: the clerk is told where the files went.
    const QStringList &pdfs = coleta.pdfs();
    // One file is reported with its full path, several with their number and the folder of the
    // first. With no file there is no message.
    if (pdfs.size() == 1)
        MensagemSistema(u"Pedido gravado em PDF:\r%1"_s.arg(QDir::toNativeSeparators(pdfs[0])),
                        u"I"_s);
    else if (pdfs.size() > 1)
        MensagemSistema(u"%1 pedidos gravados em PDF na pasta:\r%2"_s.arg(pdfs.size()).arg(
                            QDir::toNativeSeparators(QFileInfo(pdfs[0]).absolutePath())),
                        u"I"_s);
    // Refreshes the order list after the print; the dialog also works without one.
    if (lista_)
        lista_->RadioButton2Click();
    return true;
}

// selecao is kept by reference and written when the user prints, so the caller's object must
// outlive this window.
TfrmTipoImpPedSep1::TfrmTipoImpPedSep1(SelecaoSeparacao &selecao, bool comLote, QWidget *parent)
    : QWidget(parent, Qt::Window), selecao_(selecao), comLote_(comLote)
{
    setObjectName(u"frmTipoImpPedSep1"_s);
    setWindowTitle(u":: Tipo de Impressão Separação de Pedidos ::"_s);
    // The window deletes itself on closing, so it has to be created with new and not as a local
    // variable.
    setAttribute(Qt::WA_DeleteOnClose);
    // Assigns through the reference and so resets the caller's object at once. Closing with Fechar
    // writes nothing more and leaves these defaults.
    selecao_ = SelecaoSeparacao{};
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    actImprimir = barra->addAction(u"Imprimir"_s);
    actImprimir->setObjectName(u"actImprimir"_s);
    actImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    QAction *fechar = barra->addAction(u"Fechar"_s);
    fechar->setObjectName(u"actFechar"_s);
    fechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    fechar->setToolTip(u"Fechar"_s);
    layout->addWidget(barra);

    auto *tipo = new QGroupBox(u"Tipo de Impressão Separação de Pedidos"_s, this);
    auto *tipoLayout = new QHBoxLayout(tipo);
    rbResumoPedido = new QRadioButton(u"Resumo por Pedido"_s, tipo);
    rbResumoProduto = new QRadioButton(u"Resumo por Produto"_s, tipo);
    rbAmbos = new QRadioButton(u"Ambos"_s, tipo);
    for (QRadioButton *r : {rbResumoPedido, rbResumoProduto, rbAmbos}) {
        tipoLayout->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] { tipoAlterado(); });
    }
    rbAmbos->setChecked(true);
    layout->addWidget(tipo);

    // Radio buttons exclude each other within the same parent. A second group box lets the
    // situation be chosen independently of the print type.
    auto *situacao = new QGroupBox(u"Situação dos Pedidos para Impressão"_s, this);
    auto *situacaoLayout = new QHBoxLayout(situacao);
    rbSeparacao = new QRadioButton(u"P/ Separação"_s, situacao);
    rbEmProcesso = new QRadioButton(u"Em Processo"_s, situacao);
    situacaoLayout->addWidget(rbSeparacao);
    situacaoLayout->addWidget(rbEmProcesso);
    rbSeparacao->setChecked(true);
    layout->addWidget(situacao);

    chkQuebraPagina = new QCheckBox(u"Quebra de Pág. por Setor de Estoque"_s, this);
    chkQuebraPagina->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(chkQuebraPagina);

    auto *form = new QFormLayout;
    cbAgrupamento = new QComboBox(this);
    cbAgrupamento->setEditable(true);
    cbAgrupamento->addItems({u"Setor - Classe"_s, u"Classe - Setor"_s});
    // Connected after addItems, so filling the combo does not fire it. Index 1 groups by class
    // first, and the page-break caption follows that.
    connect(cbAgrupamento, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (chkQuebraPagina->isVisibleTo(this))
            chkQuebraPagina->setText(i == 1 ? u"Quebra de Pág. por Classe"_s
                                            : u"Quebra de Pág. por Setor de Estoque"_s);
    });
    form->addRow(u"Agrupamento:"_s, cbAgrupamento);
    cbbTipoImpResPorPD = new QComboBox(this);
    cbbTipoImpResPorPD->addItems({u"Normal - Seq. Entrega"_s, u"Inversa - Seq. Carreg."_s});
    rotuloOrdem_ = new QLabel(u"Ordenação:"_s, this);
    form->addRow(rotuloOrdem_, cbbTipoImpResPorPD);
    cbbTipoOrdenacao = new QComboBox(this);
    cbbTipoOrdenacao->addItems({u"Código Pedido"_s, u"Cidade"_s});
    form->addRow(u"Ordenar pedido por"_s, cbbTipoOrdenacao);
    layout->addLayout(form);
    layout->addStretch();
    cbbTipoImpResPorPD->setVisible(comLote_);
    rotuloOrdem_->setVisible(comLote_);

    auto *status = new QStatusBar(this);
    status->addWidget(new QLabel(u"UF_frmTipoImpPedSep1"_s, status));
    layout->addWidget(status);

    connect(actImprimir, &QAction::triggered, this, [this] {
        ui::guarded([this] { actImprimirExecute(); });
    });
    connect(fechar, &QAction::triggered, this, &QWidget::close);
    // setChecked emits no clicked signal, so the initial visibility has to be set by this call.
    tipoAlterado();
    resize(520, 320);
}

// The page break goes with the product summary and the delivery sequence with the order summary;
// "Ambos" shows both. Without a lot the sequence stays hidden, as the constructor left it.
void TfrmTipoImpPedSep1::tipoAlterado()
{
    chkQuebraPagina->setVisible(!rbResumoPedido->isChecked());
    if (comLote_) {
        const bool mostra = !rbResumoProduto->isChecked();
        cbbTipoImpResPorPD->setVisible(mostra);
        rotuloOrdem_->setVisible(mostra);
    }
}

void TfrmTipoImpPedSep1::actImprimirExecute()
{
    selecao_.TipoImpSeparacao = rbResumoPedido->isChecked() ? 0 : rbResumoProduto->isChecked() ? 1 : 2;
    selecao_.SituacaoSeparacao = rbSeparacao->isChecked() ? u"S"_s : u"P"_s;
    // A hidden check box keeps its tick, so the type is tested too: ticking it and then choosing
    // "Resumo por Pedido" still gives "N".
    selecao_.QuebraPaginaSeparacao =
        !rbResumoPedido->isChecked() && chkQuebraPagina->isChecked() ? u"S"_s : u"N"_s;
    // Without a lot this combo is never shown and stays at index 0, which gives "0".
    selecao_.OrdemSeqEntrega = cbbTipoImpResPorPD->currentIndex() == 1 ? u"1"_s : u"0"_s;
    // A grouping typed in instead of chosen leaves "-1", which picks no product summary.
    const int agrupamento = cbAgrupamento->findText(cbAgrupamento->currentText());
    // The index comes from the text because typing in an editable combo does not move
    // currentIndex(). "Setor - Classe" gives "0" and "Classe - Setor" gives "1".
    selecao_.AgrupamentoSeparacao = QString::number(agrupamento);
    selecao_.OrdemPedidosSeparacao = cbbTipoOrdenacao->currentIndex();
    // Comes last because closing leads to the deletion of this window; selecao_ is complete by
    // then.
    close();
}

} // namespace tarvo::sales
