/*
 * Builds the fields the collection receipt windows share and carries a payment line from screen to
 * record. The callers hold the widgets and the cheque record; the only state kept here is the
 * replaceable modal runner. A payment starts with criaPagamentosRomaCob and
 * preencheFormasPagamento, has its cheque filled by LeCMC7Pagamento or AplicaChequeDigitado, and
 * ends in lePagamentoDigitadoRomaCob, which joins cheque and fields. The form list has to be
 * filled first, because its empty first entry, with null data, is how the other functions
 * recognise that no form was chosen.
 */
#include "collection/ui/campos_roma_cob.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "invoicing/nfe_step_check.h"
#include "receivables/baixa_lote_romaneio.h"
#include "receivables/titulos_abertos_cliente.h"
#include "treasury/ui/frm_ts_dig_chq.h"
#include "sales/ui/janelas_presenca_pedidos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

// The widgets are children of the group, so deleting the group frees them, and copies of the
// returned struct then point to nothing. Nothing is positioned until dispoePagamentosRomaCob runs,
// and the payment form list is still empty.
PagamentosRomaCob criaPagamentosRomaCob(QWidget *janela)
{
    PagamentosRomaCob p;
    p.grupo = new QGroupBox(u"Forma de Pagamento"_s, janela);
    p.grupo->setObjectName(u"grpFormaPagto"_s);
    p.edtVlrTotDoc = caixaRomaCob(u"edtVlrTotDoc"_s, p.grupo, true);
    p.dbeVlrRec = caixaRomaCob(u"dbeVlrRec"_s, p.grupo);
    p.dblcboxFormaPagto = new QComboBox(p.grupo);
    p.dblcboxFormaPagto->setObjectName(u"dblcboxFormaPagto"_s);
    p.dblcboxFormaPagto->setMinimumWidth(180);
    p.dbeDatPagto = caixaRomaCob(u"dbeDatPagto"_s, p.grupo);
    // Under this mask an untouched field reads "//" and not an empty text, so a missing date is
    // detected through dataCurta and not with isEmpty().
    p.dbeDatPagto->setInputMask(u"99/99/99;_"_s);
    p.dbeDatPagto->setMaximumWidth(90);
    p.dbeCmc7 = caixaRomaCob(u"dbeCmc7"_s, p.grupo);
    p.dbeCmc7->setMaxLength(45);
    p.btnCadChq = botaoRomaCob(u"btnCadChq"_s, u"Digitar Cheque"_s, p.grupo);
    p.btnAdicionarFpg = botaoRomaCob(u"btnAdicionarFpg"_s, u"A&dicionar FPG"_s, p.grupo);
    p.btnNovaFpg = botaoRomaCob(u"btnNovaFpg"_s, u"&Nova FPG"_s, p.grupo);
    p.btnExcluir = botaoRomaCob(u"btnExcluir"_s, u"&Excluir"_s, p.grupo);
    p.edtVlrTotRec = caixaRomaCob(u"edtVlrTotRec"_s, p.grupo, true);
    return p;
}

void dispoePagamentosRomaCob(const PagamentosRomaCob &p, QWidget *gradePagamentos)
{
    auto *g = new QGridLayout;
    const QList<std::pair<QString, QWidget *>> campos{{u"Valor Total Doctos"_s, p.edtVlrTotDoc},
                                                      {u"Valor Recebido"_s, p.dbeVlrRec},
                                                      {u"Forma de Pagto"_s, p.dblcboxFormaPagto},
                                                      {u"Data Pagto"_s, p.dbeDatPagto},
                                                      {u"CMC7"_s, p.dbeCmc7}};
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // Each field takes two columns, label then box. The CMC7, at i = 4, lands in row 4 / 3 =
        // 1, columns 2 and 3, which leaves columns 4 and 5 of that row for the cheque button; a
        // sixth field in the list would take those same cells.
        g->addWidget(new QLabel(campos[i].first, p.grupo), int(i / 3), int(i % 3) * 2);
        g->addWidget(campos[i].second, int(i / 3), int(i % 3) * 2 + 1);
    }
    g->addWidget(p.btnCadChq, 1, 4, 1, 2);
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(p.btnAdicionarFpg);
    acoes->addWidget(p.btnNovaFpg);
    acoes->addWidget(p.btnExcluir);
    acoes->addStretch();
    acoes->addWidget(new QLabel(u"Valor Total Recebido"_s, p.grupo));
    acoes->addWidget(p.edtVlrTotRec);
    auto *v = new QVBoxLayout(p.grupo);
    v->addLayout(g);
    v->addWidget(gradePagamentos, 1);
    v->addLayout(acoes);
}

void limpaPagamentoRomaCob(const PagamentosRomaCob &p, receivables::PagamentoRecebimento &cheque)
{
    p.dbeVlrRec->clear();
    // Relies on entry 0 being the empty one that preencheFormasPagamento puts first.
    p.dblcboxFormaPagto->setCurrentIndex(0);
    p.dbeDatPagto->clear();
    p.dbeCmc7->clear();
    // lePagamentoDigitadoRomaCob starts from this record, so a cheque left here would be copied
    // into the next payment.
    cheque = {};
    p.dbeCmc7->setEnabled(false);
    p.btnCadChq->setEnabled(false);
}

// The choice is read from the item data, not from the text shown. The empty entry has null data,
// counts as no cheque and closes both controls.
void formaPagamentoEscolhidaRomaCob(db::Database &db, const PagamentosRomaCob &p)
{
    const bool cheque = formaPagamentoCheque(db, p.dblcboxFormaPagto->currentData());
    p.dbeCmc7->setEnabled(cheque);
    p.btnCadChq->setEnabled(cheque);
    if (cheque)
        p.dbeCmc7->setFocus();
}

PagamentoDigitadoRomaCob lePagamentoDigitadoRomaCob(const PagamentosRomaCob &p,
                                                    const receivables::PagamentoRecebimento &cheque,
                                                    bool exigeValor)
{
    const double valor = valorDigitado(p.dbeVlrRec->text());
    // Leaves `recusado` false, so the caller can tell a line with nothing typed from one refused
    // with a message. Unreadable text also arrives here as zero.
    if (!exigeValor && valor == 0)
        return {};
    // The list order is the order of the messages: with neither amount nor form given, only the
    // amount is reported and focused.
    const QList<std::pair<bool, std::pair<QString, QWidget *>>> faltas{
        {valor == 0, {u"Informe o Valor Recebido"_s, p.dbeVlrRec}},
        {p.dblcboxFormaPagto->currentData().isNull(),
         {u"Informe a Forma de Pagamento"_s, p.dblcboxFormaPagto}},
        {!dataCurta(p.dbeDatPagto->text()).isValid(),
         {u"Informe a data de Pagamento"_s, p.dbeDatPagto}}};
    for (const auto &[falta, aviso] : faltas) {
        if (falta) {
            informaRomaCob(aviso.first);
            aviso.second->setFocus();
            return {true, std::nullopt};
        }
    }
    // The copy brings along whatever the cheque steps stored; the four fields set below come from
    // the screen. The caller's cheque is not changed and stays until limpaPagamentoRomaCob empties
    // it.
    receivables::PagamentoRecebimento linha = cheque;
    linha.codFpg = p.dblcboxFormaPagto->currentData();
    linha.fpgDescricao = p.dblcboxFormaPagto->currentText();
    linha.valorPago = valor;
    linha.dataPagto = dataCurta(p.dbeDatPagto->text());
    return {false, linha};
}

QLineEdit *caixaRomaCob(const QString &nome, QWidget *parent, bool somenteLeitura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

QPushButton *botaoRomaCob(const QString &nome, const QString &texto, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a text field
    // could then click one of them.
    b->setAutoDefault(false);
    return b;
}

double valorDigitado(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    // TextoParaValor reports unreadable text by throwing; the exception stops here, so callers
    // need only test for zero.
    try {
        return TextoParaValor(t);
    } catch (const std::exception &) {
        return 0;
    }
}

QString dinheiroRomaCob(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

QDate dataCurta(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), u"dd/MM/yy"_s);
    // Qt reads a two-digit year as 19yy, so the century is added: "05/03/24" parses as 1924 and
    // becomes 5 March 2024.
    return d.isValid() ? d.addYears(100) : QDate();
}

QString textoDataCurta(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yy"_s) : QString();
}

int indiceFilialRomaCob(const QComboBox *filiais, int codigo)
{
    // Compares numbers, not text, so an entry starting with "007" matches code 7. The fallback 0
    // is also the position of the first entry, so the result alone does not show whether the
    // branch was found.
    for (int i = 0; i < filiais->count(); ++i)
        if (filiais->itemText(i).left(3).trimmed().toInt() == codigo)
            return i;
    return 0;
}

int indiceTipoDoctoRomaCob(const QComboBox *tipos, const QString &tipo)
{
    for (int i = 0; i < tipos->count(); ++i)
        if (tipos->itemText(i).trimmed() == tipo.trimmed())
            return i;
    return 0;
}

void preencheFiliaisETipos(db::Database &db, QComboBox *filiais, QComboBox *tipos)
{
    const int company = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db, app::lookupScope(db, company, user.userCode), false, filiais);
    if (filiais->count() > 0)
        filiais->setCurrentIndex(0);
    tipos->clear();
    tipos->addItems(receivables::CarregaTiposDocumento(db, company));
    if (tipos->count() > 0)
        tipos->setCurrentIndex(0);
}

QString serieDoTipoRomaCob(db::Database &db, const QComboBox *filiais, const QComboBox *tipos)
{
    if (tipos->currentText().trimmed() != u"NF"_s)
        return u"0"_s;
    return invoicing::RetornaSerieNFFilial(db, db::currentCompany(),
                                           filiais->currentText().left(3).toInt());
}

void preencheFormasPagamento(db::Database &db, QComboBox *formas)
{
    formas->clear();
    formas->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO"_s,
                          {db::currentCompany()});
    while (q.next())
        formas->addItem(q.value(1).toString().trimmed(), q.value(0));
}

bool formaPagamentoCheque(db::Database &db, const QVariant &codFpg)
{
    // The null test comes first, so the empty entry never reaches the database. A form that is not
    // found gives a null value, whose empty text is not "S", and so counts as no cheque.
    return !codFpg.isNull() &&
           db.scalar(u"SELECT CHEQUE FROM PV_FPG WHERE COD_EMP = ? AND COD_FPG = ?"_s,
                     {db::currentCompany(), codFpg})
                   .toString()
                   .trimmed() == u"S"_s;
}

bool boletoImpedeRecebimento(db::Database &db, const receivables::TituloRomaneio &t)
{
    const auto boleto = receivables::ConsultaBoletoParcela(db, db::currentCompany(), t.numero,
                                                           t.parcela, t.tipo, t.serie, t.filial);
    if (!boleto)
        return false;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    receivables::SolicitaCancelamentoBoleto(
        db, db::currentCompany(), user.userCode, *boleto, [](const receivables::BoletoParcela &) {
            sales::AbreJanelaModalPorClasse(u"TfrmCancBoleto"_s, true);
        });
    // The boleto is not looked up again after the request, so the answer is true even if the user
    // has just cancelled it. A new call repeats the query and decides afresh.
    return true;
}

void preencheVendedoresRomaCob(db::Database &db, QComboBox *vendedores)
{
    vendedores->clear();
    vendedores->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? ORDER BY"
                          " NOME, COD_VEND"_s,
                          {db::currentCompany()});
    while (q.next())
        vendedores->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
}

void selecionaVendedorRomaCob(QComboBox *vendedores, const QVariant &codVend)
{
    // findData gives -1 for a seller not in the list, and the next line turns that into the empty
    // entry.
    const int i = codVend.isNull() ? 0 : vendedores->findData(codVend.toInt());
    vendedores->setCurrentIndex(i < 0 ? 0 : i);
}

QVariant vendedorEscolhidoRomaCob(const QComboBox *vendedores)
{
    // Covers both the empty entry at 0 and -1, the index of a list with nothing selected.
    return vendedores->currentIndex() <= 0 ? QVariant() : vendedores->currentData();
}

QDateTime dataHoraDigitada(const QString &texto)
{
    // Collapses repeated spaces inside the text as well, so two spaces between date and time still
    // fit the formats.
    const QString t = texto.simplified();
    // fromString needs the whole text to fit, so each format accepts only its own length of input:
    // "05/03/2024 14:30" fails the first and fits the second, while "05/03/2024" fits only the
    // last and gives midnight.
    for (const QString &formato :
         {u"dd/MM/yyyy HH:mm:ss"_s, u"dd/MM/yyyy HH:mm"_s, u"dd/MM/yyyy"_s}) {
        const QDateTime d = QDateTime::fromString(t, formato);
        if (d.isValid())
            return d;
    }
    return {};
}

QString textoDataHora(const QDateTime &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy HH:mm"_s) : QString();
}

QAction *acaoRomaCob(QToolBar *barra, const QString &nome, const QString &texto,
                     const QString &tecla, QWidget *janela)
{
    auto *a = new QAction(texto, janela);
    a->setObjectName(nome);
    if (!tecla.isEmpty())
        a->setShortcut(QKeySequence(tecla));
    a->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only through a widget that holds the action; adding it to the window keeps
    // the key working when no bar is given.
    janela->addAction(a);
    if (barra)
        barra->addAction(a);
    return a;
}

CursorEsperaRomaCob::CursorEsperaRomaCob()
{
    // Qt stacks override cursors, so each object must be matched by one restore. Copying is
    // forbidden because a copy would restore a second time.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEsperaRomaCob::~CursorEsperaRomaCob()
{
    QApplication::restoreOverrideCursor();
}

namespace {
std::function<int(QDialog &)> &execucaoModal()
{
    // Created on first use and shared by the whole process, so a replacement stays in force until
    // defineExecucaoModalRomaCob is called with null.
    static std::function<int(QDialog &)> executa;
    return executa;
}
} // namespace

int executaModalRomaCob(QDialog &dialogo)
{
    return execucaoModal() ? execucaoModal()(dialogo) : dialogo.exec();
}

void defineExecucaoModalRomaCob(std::function<int(QDialog &)> executa)
{
    execucaoModal() = std::move(executa);
}

bool LeCMC7Pagamento(QLineEdit &edit, const QWidget &cancelar,
                     receivables::PagamentoRecebimento &cheque)
{
    const QString linha = edit.text().trimmed();
    // By the time the field is left, focus may already be on the cancel button; pulling it back
    // for a bad CMC7 would keep the clerk from cancelling. The cheque is left unchanged in this
    // case.
    if (linha.isEmpty() || cancelar.hasFocus())
        return true;
    if (!ValidaCMC7(linha)) {
        edit.setFocus();
        return false;
    }
    receivables::AplicaCMC7(cheque, linha);
    return true;
}

bool AplicaChequeDigitado(const treasury::ChequeDigitado &digitado,
                          receivables::PagamentoRecebimento &cheque)
{
    // Tested before anything is written, so a dialog left without a bank keeps the earlier cheque
    // whole.
    if (digitado.banco <= 0)
        return false;
    cheque.codBan = digitado.banco;
    cheque.agencia = digitado.agencia.trimmed();
    cheque.contaCorrente = digitado.conta.trimmed();
    cheque.numCheq = digitado.numero.trimmed();
    cheque.cmc7 = digitado.chave();
    return true;
}

std::optional<receivables::TituloRomaneio> EscolheTituloAbertoRomaCob(QWidget *janela, int tag)
{
    const QString classe = u"TfrmTitulo_Aberto_Cliente"_s;
    // The guarded pointer turns null if the window is destroyed while it is shown, which is tested
    // after the modal call.
    QPointer<QWidget> titulos = isFormClassRegistered(classe) ? CriaFormPorNome(classe) : nullptr;
    if (!titulos) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return std::nullopt;
    }
    titulos->setProperty("Tag", tag);
    // Setting a parent would otherwise make the picker an embedded child; the Dialog flag keeps it
    // a window of its own above `janela`.
    titulos->setParent(janela, titulos->windowFlags() | Qt::Dialog);
    ui::ExibeFormModal(titulos);
    if (!titulos)
        return std::nullopt;
    // The result is copied out before the delete, since the property disappears with the window.
    const auto r = titulos->property("Resultado").value<receivables::ResultadoTitulosAbertos>();
    delete titulos.data();
    if (!r.titulo)
        return std::nullopt;
    return receivables::TituloRomaneio{r.titulo->codFil, r.titulo->tipo.trimmed(), r.titulo->titulo,
                                       r.titulo->serie.trimmed(), r.titulo->parcela};
}

CamposTituloRomaCob criaCamposTituloRomaCob(QWidget *janela)
{
    CamposTituloRomaCob c;
    c.cbbFilial = new QComboBox(janela);
    c.cbbFilial->setObjectName(u"cbbFilial"_s);
    c.cbbFilial->setMinimumWidth(220);
    c.cbbTipo = new QComboBox(janela);
    c.cbbTipo->setObjectName(u"cbbTipo"_s);
    c.edtNumPed = caixaRomaCob(u"edtNumPed"_s, janela);
    c.edtPar = caixaRomaCob(u"edtPar"_s, janela);
    c.edtPar->setMaximumWidth(60);
    c.edtSerie = caixaRomaCob(u"edtSerie"_s, janela);
    c.edtSerie->setMaximumWidth(60);
    c.edtCli = caixaRomaCob(u"edtCli"_s, janela, true);
    return c;
}

void informaRomaCob(const QString &mensagem)
{
    MensagemSistema(mensagem, u"I"_s);
}

} // namespace tarvo::collection
