/*
 * Gathers the settings for copying sales goals and runs the copy. The constructor builds the
 * controls that suit tipo_ and then fills the lists; a control that the goal type does not use
 * stays null, which the later methods test for. Processar asks for confirmation, reads the form
 * once through parametros, and hands that same set of values first to the validation and then to
 * CopiaMetas. The dialog closes as accepted only when the copy has run; a refusal or an empty
 * result leaves it open with its settings.
 */
#include "commissions/ui/frm_processa_copia_meta.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "pricing/ui/f_tab_prod.h"
#include "stock/ui/stock_windows.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commissions {

using namespace Qt::StringLiterals;

namespace {

// Gives 0 both for a combo that was not built and for one with no current code, so parametros can
// read every combo without asking for the goal type: on a product goal cbbDimensao is null and the
// dimension becomes 0.
int codigoDe(const QComboBox *c)
{
    return !c || c->currentData().isNull() ? 0 : c->currentData().toInt();
}

// The first two buttons come back through pointer references; the third is a pointer to a pointer
// so that it can be left out. The first is preselected, so one button of the group is checked from
// the start and parametros needs no case for "none chosen". The box belongs to pai, and the caller
// only places it.
QGroupBox *escolha(QWidget *pai, const QString &titulo, QRadioButton *&a, const QString &ta,
                   QRadioButton *&b, const QString &tb, QRadioButton **c = nullptr,
                   const QString &tc = QString())
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    auto *grupo = new QButtonGroup(g);
    a = new QRadioButton(ta, g);
    b = new QRadioButton(tb, g);
    for (QRadioButton *r : {a, b}) {
        l->addWidget(r);
        grupo->addButton(r);
    }
    if (c) {
        *c = new QRadioButton(tc, g);
        l->addWidget(*c);
        grupo->addButton(*c);
    }
    a->setChecked(true);
    return g;
}

} // namespace

TfrmProcessaCopiaMeta::TfrmProcessaCopiaMeta(db::Database &db, TipoMetaVenda tipoMetaCopia,
                                             QWidget *parent)
    : QDialog(parent), db_(db), tipo_(tipoMetaCopia)
{
    setObjectName(u"frmProcessaCopiaMeta"_s);
    setWindowTitle(u":: Processamento para Cópia de Metas ::"_s);
    // The controls must exist before carregaListas fills them.
    monta();
    carregaListas();
}

void TfrmProcessaCopiaMeta::monta()
{
    auto *layout = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbVendedor = new QComboBox(this);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    int linha = 0;
    g->addWidget(new QLabel(u"Filial"_s, this), linha, 0);
    g->addWidget(cbbFilial, linha++, 1);
    g->addWidget(new QLabel(u"Vendedor"_s, this), linha, 0);
    g->addWidget(cbbVendedor, linha++, 1);
    // A product goal is chosen by a typed code; the other types get the dimension and merchandise
    // combos instead. Whichever side is not built stays null for the rest of the dialog's life.
    if (tipo_ == TipoMetaVenda::Produto) {
        edtCodProd = new QLineEdit(this);
        edtCodProd->setObjectName(u"edtCodProd"_s);
        // The upper limit fits an int, so the later toInt cannot overflow.
        edtCodProd->setValidator(new QIntValidator(0, 999999999, edtCodProd));
        edtCodProd->setMaximumWidth(100);
        auto *pesquisa = new QToolButton(this);
        pesquisa->setObjectName(u"btnPesquisaProd"_s);
        pesquisa->setText(u"..."_s);
        pesquisa->setToolTip(u"Pesquisar"_s);
        auto *produto = new QHBoxLayout;
        produto->addWidget(edtCodProd);
        produto->addWidget(pesquisa);
        produto->addStretch(1);
        g->addWidget(new QLabel(u"Produto"_s, this), linha, 0);
        g->addLayout(produto, linha++, 1);
        connect(pesquisa, &QToolButton::clicked, this, [this] {
            // The product lookup on the chosen branch, to look a code up; the code is typed.
            auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
            // show returns at once, so the lookup outlives this handler and has to free itself
            // when closed; until then its modality blocks this dialog.
            consulta->setAttribute(Qt::WA_DeleteOnClose);
            consulta->setWindowModality(Qt::ApplicationModal);
            consulta->Filial = codigoDe(cbbFilial);
            consulta->show();
        });
    } else {
        cbbDimensao = new QComboBox(this);
        cbbDimensao->setObjectName(tipo_ == TipoMetaVenda::Fabricante ? u"cbbFabricante"_s
                                                                      : u"cbbClasse"_s);
        cbbMercadoria = new QComboBox(this);
        cbbMercadoria->setObjectName(u"cbbMercadoria"_s);
        g->addWidget(new QLabel(tipo_ == TipoMetaVenda::Fabricante ? u"Fabricante"_s
                                                                   : u"Classe"_s,
                                this),
                     linha, 0);
        g->addWidget(cbbDimensao, linha++, 1);
        g->addWidget(new QLabel(u"Mercadoria"_s, this), linha, 0);
        g->addWidget(cbbMercadoria, linha++, 1);
    }
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbDimensao, cbbMercadoria})
        if (c)
            c->setMinimumWidth(360);
    edtMesAno = new QLineEdit(this);
    edtMesAno->setObjectName(u"edtMesAno"_s);
    edtMesAno->setInputMask(u"99/9999;_"_s);
    edtMesAno->setMaximumWidth(90);
    g->addWidget(new QLabel(u"Mês e Ano"_s, this), linha, 0);
    g->addWidget(edtMesAno, linha++, 1);
    layout->addLayout(g);
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(
        escolha(this, u"Cálculo"_s, rdbAcrescimo, u"Acréscimo"_s, rdbDecrescimo, u"Decréscimo"_s));
    opcoes->addWidget(
        escolha(this, u"Tipo"_s, rdbValor, u"Valor"_s, rdbPercentual, u"Percentual"_s));
    layout->addLayout(opcoes);
    auto *valor = new QHBoxLayout;
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(u"edtValor"_s);
    // Only digits and commas can be typed. With no minus sign available, the direction of the
    // change comes from "Acréscimo" or "Decréscimo" alone.
    edtValor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), edtValor));
    edtValor->setAlignment(Qt::AlignRight);
    edtValor->setMaximumWidth(120);
    valor->addWidget(new QLabel(u"Valor"_s, this));
    valor->addWidget(edtValor);
    valor->addWidget(escolha(this, u"Reajustar"_s, rdbRs, u"R$"_s, rdbQtd, u"Qtd"_s, &rdbTodos,
                             u"Todos"_s));
    layout->addLayout(valor);
    btnProcessar = new QPushButton(u"Processar"_s, this);
    btnProcessar->setObjectName(u"btnProcessar"_s);
    btnProcessar->setToolTip(u"Processar Cópia de Metas"_s);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"btnFechar"_s);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnProcessar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(btnProcessar, &QPushButton::clicked, this, [this] {
        // An exception must not leave a Qt slot, so it ends here as a message; accept has not been
        // reached then, and the dialog stays open.
        try {
            Processar();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// All lists are filled with the same scope, that of the current company and user. cbbDimensao
// serves both makers and classes, and tipo_ decides which of the two it gets.
void TfrmProcessaCopiaMeta::carregaListas()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), u.userCode);
    PreencheComboFiliais(db_, escopo, true, cbbFilial);
    PreencheComboVendedores(db_, escopo, true, cbbVendedor);
    if (tipo_ == TipoMetaVenda::Fabricante)
        PreencheComboFabricantes(db_, escopo, true, cbbDimensao);
    if (tipo_ == TipoMetaVenda::Classe)
        PreencheComboClasses(db_, escopo, true, cbbDimensao);
    if (cbbMercadoria)
        PreencheComboGrupos(db_, escopo, true, cbbMercadoria);
    // Starts each list on its first entry. A list that came back empty keeps index -1, which
    // codigoDe reads as 0.
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbDimensao, cbbMercadoria})
        if (c && c->count() > 0)
            c->setCurrentIndex(0);
}

ParametrosCopiaMetas TfrmProcessaCopiaMeta::parametros() const
{
    ParametrosCopiaMetas p;
    p.tipo = tipo_;
    p.filial = codigoDe(cbbFilial);
    p.vendedor = codigoDe(cbbVendedor);
    if (edtCodProd)
        p.produto = edtCodProd->text().trimmed().toInt();
    p.dimensao = codigoDe(cbbDimensao);
    p.mercadoria = codigoDe(cbbMercadoria);
    p.mesAno = edtMesAno->text().trimmed();
    // The input mask keeps its slash even when nothing was typed, so an untouched field reads "/".
    // It is turned into empty text here, so that the rules see a missing month as missing.
    if (p.mesAno == u"/")
        p.mesAno.clear();
    // In this and the next two choices the last alternative is the preselected button, so an
    // untouched form means an increase, by value, on R$.
    p.calculo = rdbDecrescimo->isChecked() ? ParametrosCopiaMetas::Calculo::Decrescimo
                                           : ParametrosCopiaMetas::Calculo::Acrescimo;
    p.tipoValor = rdbPercentual->isChecked() ? ParametrosCopiaMetas::Tipo::Percentual
                                             : ParametrosCopiaMetas::Tipo::Valor;
    p.reajustar = rdbTodos->isChecked()  ? ParametrosCopiaMetas::Reajustar::Todos
                  : rdbQtd->isChecked() ? ParametrosCopiaMetas::Reajustar::Qtd
                                        : ParametrosCopiaMetas::Reajustar::Rs;
    // A blank value means no adjustment and becomes 0 without going through the text conversion.
    p.valor = edtValor->text().trimmed().isEmpty() ? 0 : TextoParaValor(edtValor->text());
    return p;
}

void TfrmProcessaCopiaMeta::Processar()
{
    if (!ConfirmacaoSistema(u"Deseja realmente executar cópia de metas com as parametrizações"
                            " indicadas ?"_s,
                            u"N"_s))
        return;
    // Taken once: validation, the question about the adjustment and the copy all work on these
    // values, whatever happens to the fields afterwards.
    const ParametrosCopiaMetas p = parametros();
    // Checked before the second question, so the user is not asked about the adjustment for
    // settings that would be refused anyway.
    if (const auto r = ValidaCopiaMetas(db_, db::currentCompany(), p)) {
        MensagemSistema(r->mensagem, u"I"_s);
        (r->campo == u"MesAno" ? edtMesAno : edtCodProd)->setFocus();
        return;
    }
    // Zero comes from a blank field as well as from a typed "0". Copying goals unchanged is
    // allowed, but needs its own confirmation.
    if (p.valor <= 0 &&
        !ConfirmacaoSistema(u"Deseja realmente processar cópia de metas SEM REAJUSTE ?"_s, u"N"_s))
        return;
    // Only shows the user the value in use; p was read earlier and already holds 0.
    if (edtValor->text().trimmed().isEmpty())
        edtValor->setText(u"0,00"_s);
    const ResultadoCopiaMetas r = CopiaMetas(db_, ContextoMetaAtual(db_), p);
    // Nothing matched the settings: copiou_ is left as it was and the dialog stays open so that
    // they can be changed.
    if (r.semCandidatos) {
        MensagemSistema(u"Não existe meta para cópia com a parametrização indicada!"_s, u"I"_s);
        return;
    }
    // These errors do not stop the flow: each is shown in turn, and the closing message and accept
    // still follow.
    for (const QString &erro : r.erros)
        MensagemSistema(erro, u"E"_s);
    MensagemSistema(u"Processamento de Cópia de Metas Concluído!"_s, u"I"_s);
    // Set before accept, so it is already true when the dialog's accepted signal goes out.
    copiou_ = true;
    accept();
}

} // namespace tarvo::commissions
