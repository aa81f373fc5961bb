/*
 * Lets the user search promotional kits in a list tab and create, change or delete one in a detail
 * tab. Searches fill grdKits, whose column 0 holds the code that loads, changes and deletions
 * start from; mostraKit then copies a kit into kit_, the fields and the two product lists, promo
 * and bonif. kitEmEdicao_ says whether the kit is being edited, and each product list has its own
 * nested row edit tracked by editada. Product rows change in memory alone until actSalvarExecute
 * gathers the form, validates it and hands the whole kit to SalvaKit. editando and modoItem set
 * which controls are enabled, so a change of state has to go through them.
 */
#include "retail/ui/frm_kits_promocionais.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "retail/ui/entrada_produto_pe.h"
#include "retail/varejo_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Builds a grid that starts empty, refuses typing in cells and selects one whole row at a time.
// The rest of the form relies on this: it reads currentRow() as the chosen record and changes data
// through separate fields.
QTableWidget *gradeKits(QWidget *pai, const QStringList &titulos, const QString &nome)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Starts on the workstation's current date, so the edit holds a valid date before any kit is
// loaded or search made.
QDateEdit *campoData(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(QDate::currentDate(), pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// Picks the format by the variant's own type, so a date that arrives as text is not reformatted
// here, just trimmed like other values. textoLista handles such columns first.
QString textoCelula(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(u"dd/MM/yyyy"_s);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"dd/MM/yyyy hh:mm"_s);
    return v.toString().trimmed();
}

// The list's validity dates and its registration times, read alike on both engines.
QString textoLista(const QVariant &v, int coluna)
{
    // A null, such as a change time on a kit that was never changed, becomes an empty cell instead
    // of being converted.
    if (v.isNull())
        return {};
    // Column numbers follow the grdKits titles: 3 and 4 are the validity dates, 6 and 8 the
    // registration and change times. A title or query column that moves must move here too. A
    // value that does not convert to a valid date falls through to textoCelula and shows as it
    // came.
    if (coluna == 3 || coluna == 4) {
        const QDate d = db::toDate(v);
        if (d.isValid())
            return d.toString(u"dd/MM/yyyy"_s);
    } else if (coluna == 6 || coluna == 8) {
        const QDateTime t = db::toDateTime(v);
        if (t.isValid())
            return t.toString(u"dd/MM/yyyy hh:mm"_s);
    }
    return textoCelula(v);
}

} // namespace

TfrmKitsPromocionais::TfrmKitsPromocionais(QWidget *parent)
    : TfrmKitsPromocionais(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the whole form and runs the first search, so db must be usable already during
// construction. direitos_ holds the system, menu and item numbers that showEvent later uses to
// look up the user's rights.
TfrmKitsPromocionais::TfrmKitsPromocionais(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), direitos_{SistemaVarejo(), 1, 2}
{
    setObjectName(u"frmKitsPromocionais"_s);
    setWindowTitle(Caption());
    stbPainel0->setText(u"UF_frmKitsPromocionais"_s);
    tlbButton->insertActions(actAjuda, {actNovo, actAlterar, actSalvar, actCancelar, actExcluir});
    // Each action runs its method inside ui::guarded. Methods with no try of their own, such as
    // actExcluirExecute, let database exceptions out and count on this wrapper.
    const auto liga = [this](QAction *a, void (TfrmKitsPromocionais::*f)()) {
        connect(a, &QAction::triggered, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(actNovo, &TfrmKitsPromocionais::actNovoExecute);
    liga(actAlterar, &TfrmKitsPromocionais::actAlterarExecute);
    liga(actSalvar, &TfrmKitsPromocionais::actSalvarExecute);
    liga(actCancelar, &TfrmKitsPromocionais::actCancelarExecute);
    liga(actExcluir, &TfrmKitsPromocionais::actExcluirExecute);
    auto *layout = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *lista = new QWidget(pgcPrincipal);
    auto *detalhe = new QWidget(pgcPrincipal);
    montaLista(lista);
    montaDetalhe(detalhe);
    pgcPrincipal->addTab(lista, u"Lista"_s);
    pgcPrincipal->addTab(detalhe, u"Registro"_s);
    // The names end up in the message mostraProdutos shows when a description lookup fails,
    // telling the user which of the two lists it concerns.
    promo.nome = u"PROMOCIONAL"_s;
    bonif.nome = u"BONIFICADO"_s;
    // The product search is a replaceable function, so another one can be installed in its place.
    // It returns the chosen code; codigoProdutoExit takes 0 as nothing chosen.
    pesquisaProduto = [this] { return PesquisaProdutoProntaEntrega(db_, this); };
    layout->addWidget(pgcPrincipal);
    // Browsing, the detail page shows the kit the list is on.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int pagina) {
        // During an edit the fields hold unsaved input, and reloading the kit here would overwrite
        // it. The methods that start an edit therefore call editando(true) before they switch to
        // page 1.
        if (kitEmEdicao_ || pagina != 1)
            return;
        ui::guarded([this] {
            // With no current row the blank kit is shown. If a load fails, carregaKit has already
            // told the user and the page keeps what it had.
            const int r = grdKits->currentRow();
            KitPromocional kit;
            if (r >= 0 && !carregaKit(grdKits->item(r, 0)->text().toInt(), kit))
                return;
            mostraKit(kit);
            chkSelTodas->setChecked(false);
        });
    });
    // Both calls need the two pages built: editando touches the detail fields and both product
    // lists, Pesquisa reads the search fields and fills grdKits.
    editando(false);
    ui::guarded([this] { Pesquisa(); });
}

QString TfrmKitsPromocionais::Caption()
{
    return u":: Kits Promocionais ::"_s;
}

// Rights are applied on the first show alone; the flag makes later shows return early. New, change
// and delete are handed over for the current user and company, while save and cancel are governed
// by editando.
void TfrmKitsPromocionais::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (direitosAplicados_)
        return;
    direitosAplicados_ = true;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    ui::AplicaPermissoesPorItemMenu(db_, usuario.userCode, db::currentCompany(),
                                    direitos_.sistema, direitos_.menu, direitos_.item, actNovo,
                                    actAlterar, actExcluir);
}

// Builds the search row and the result grid. The text edit and the validity period share the row,
// and the arruma lambda shows one or the other by the chosen option.
void TfrmKitsPromocionais::montaLista(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *linha = new QHBoxLayout;
    cbOpcao = new QComboBox(pagina);
    cbOpcao->setObjectName(u"cbOpcao"_s);
    // The order matters: Pesquisa casts the index straight to PesquisaKit::Por, and arruma takes 0
    // as code and 2 as validity period.
    cbOpcao->addItems({u"Código"_s, u"Descrição"_s, u"Vigência"_s});
    edtPesquisa = new QLineEdit(pagina);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, pagina);
    chkTodos = new QCheckBox(u"Todos os registros"_s, pagina);
    chkTodos->setObjectName(u"chkTodos"_s);
    chkTodos->setChecked(true);
    dtVigDe = campoData(pagina, u"dtVigDe"_s);
    dtVigAte = campoData(pagina, u"dtVigAte"_s);
    btnPesquisarVigencia = new QPushButton(u"Pesquisar"_s, pagina);
    auto *a = new QLabel(u"à"_s, pagina);
    linha->addWidget(new QLabel(u"Pesquisar por"_s, pagina));
    for (QWidget *w : std::initializer_list<QWidget *>{cbOpcao, edtPesquisa, dtVigDe, a, dtVigAte,
                                                       btnPesquisarVigencia, chkSemelhanca,
                                                       chkTodos})
        linha->addWidget(w, w == edtPesquisa ? 1 : 0);
    layout->addLayout(linha);
    grdKits = gradeKits(pagina,
                        {u"Código"_s, u"Descrição"_s, u"Ativo"_s, u"Data Inicial"_s,
                         u"Data Final"_s, u"Usuário Cad"_s, u"DAta/Hora Cad"_s,
                         u"Usuário Alt"_s, u"Data/Hora Alt"_s},
                        u"grdKits"_s);
    layout->addWidget(grdKits, 1);
    // Captures the label by pointer so that the word between the two dates is hidden together with
    // them.
    const auto arruma = [this, a] {
        const bool vigencia = cbOpcao->currentIndex() == 2;
        edtPesquisa->setVisible(!vigencia);
        for (QWidget *w : std::initializer_list<QWidget *>{dtVigDe, a, dtVigAte,
                                                           btnPesquisarVigencia})
            w->setVisible(vigencia);
        // Codes are digits only.
        edtPesquisa->setValidator(cbOpcao->currentIndex() == 0
                                      ? new QRegularExpressionValidator(
                                            QRegularExpression(u"\\d*"_s), edtPesquisa)
                                      : nullptr);
    };
    // Called once by hand, since the combo already stands on index 0 and no change signal will
    // come to set the first layout.
    arruma();
    connect(cbOpcao, &QComboBox::currentIndexChanged, this, arruma);
    const auto pesquisa = [this] { ui::guarded([this] { Pesquisa(); }); };
    // textEdited fires for the user's typing and not for setText, so filling the edit from code
    // starts no search.
    connect(edtPesquisa, &QLineEdit::textEdited, this, pesquisa);
    connect(chkTodos, &QCheckBox::toggled, this, pesquisa);
    connect(btnPesquisarVigencia, &QPushButton::clicked, this, [this] {
        // A reversed period is refused before any query. Equal dates pass, giving a period of a
        // single day.
        if (dtVigDe->date() > dtVigAte->date()) {
            MensagemSistema(u"Data inicial não pode ser maior que a data final!"_s, u"I"_s);
            return;
        }
        ui::guarded([this] { Pesquisa(); });
    });
}

// Builds one product box and stores its widgets in lista. The connections keep a reference to
// lista, so it must live as long as the form; promo and bonif do, being members. One set of
// methods thus serves both boxes.
QWidget *TfrmKitsPromocionais::montaProdutos(QWidget *pai, const QString &titulo, Lista &lista)
{
    auto *caixa = new QGroupBox(titulo, pai);
    auto *layout = new QVBoxLayout(caixa);
    lista.grade = gradeKits(caixa, {u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Quantidade"_s},
                            QString());
    layout->addWidget(lista.grade, 1);
    auto *campos = new QHBoxLayout;
    lista.edtCodigo = new QLineEdit(caixa);
    // At most nine digits, so the largest code, 999999999, still fits the int that toInt()
    // returns. The empty text is acceptable too, which matters because QLineEdit holds back
    // editingFinished while its validator finds the input incomplete, and codigoProdutoExit opens
    // the search on an empty code.
    lista.edtCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), lista.edtCodigo));
    lista.edtCodigo->setMaximumWidth(70);
    // Sends the edit's key presses through eventFilter, which starts a row on typing and cancels
    // it on Escape.
    lista.edtCodigo->installEventFilter(this);
    lista.btnPesquisar = new QPushButton(u"..."_s, caixa);
    lista.btnPesquisar->setMaximumWidth(30);
    lista.edtDescricao = new QLineEdit(caixa);
    lista.edtDescricao->setReadOnly(true);
    lista.edtDescricao->setMinimumWidth(150);
    lista.edtUnid = new QLineEdit(caixa);
    lista.edtUnid->setReadOnly(true);
    lista.edtUnid->setMaximumWidth(45);
    lista.edtQuantidade = new QLineEdit(caixa);
    lista.edtQuantidade->setMaximumWidth(80);
    campos->addWidget(new QLabel(u"Código"_s, caixa));
    campos->addWidget(lista.edtCodigo);
    campos->addWidget(lista.btnPesquisar);
    campos->addWidget(new QLabel(u"Descrição"_s, caixa));
    campos->addWidget(lista.edtDescricao, 1);
    layout->addLayout(campos);
    auto *medidas = new QHBoxLayout;
    medidas->addWidget(new QLabel(u"Unid"_s, caixa));
    medidas->addWidget(lista.edtUnid);
    medidas->addWidget(new QLabel(u"Quantidade"_s, caixa));
    medidas->addWidget(lista.edtQuantidade);
    medidas->addStretch(1);
    layout->addLayout(medidas);
    auto *botoes = new QHBoxLayout;
    // Makes a button that runs the given method on this list. The method pointer and the reference
    // are captured, so promo's buttons act on promo and bonif's on bonif.
    const auto botao = [this, caixa, botoes, &lista](const QString &texto,
                                                     void (TfrmKitsPromocionais::*f)(Lista &)) {
        auto *b = new QPushButton(texto, caixa);
        botoes->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, f, &lista] { ui::guarded([this, f, &lista] { (this->*f)(lista); }); });
        return b;
    };
    lista.btnAdicionar = botao(u"Adicionar"_s, &TfrmKitsPromocionais::adicionaProduto);
    lista.btnEditar = botao(u"Editar"_s, &TfrmKitsPromocionais::editaProduto);
    lista.btnSalvar = botao(u"Salvar"_s, &TfrmKitsPromocionais::salvaProduto);
    lista.btnCancelar = botao(u"Cancelar"_s, &TfrmKitsPromocionais::cancelaProduto);
    lista.btnRemover = botao(u"Remover"_s, &TfrmKitsPromocionais::removeProduto);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    connect(lista.btnPesquisar, &QPushButton::clicked, this,
            [this, &lista] { ui::guarded([this, &lista] { pesquisaProdutoClick(lista); }); });
    connect(lista.edtCodigo, &QLineEdit::editingFinished, this,
            [this, &lista] { ui::guarded([this, &lista] { codigoProdutoExit(lista); }); });
    return caixa;
}

// Builds the detail page: kit fields, validity period, branches and the two product boxes. Nothing
// is loaded here; mostraKit fills it later.
void TfrmKitsPromocionais::montaDetalhe(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel(u"Cadastro utilizado somente no Zorbel (versão min 25.11.19.2)"_s,
                                 pagina));
    auto *cima = new QHBoxLayout;
    auto *form = new QFormLayout;
    edtCodigo = new QLineEdit(pagina);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setReadOnly(true);
    edtDescricao = new QLineEdit(pagina);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setMaxLength(100);
    chkAtivo = new QCheckBox(u"Ativo"_s, pagina);
    form->addRow(u"Código"_s, edtCodigo);
    form->addRow(u"Descrição"_s, edtDescricao);
    form->addRow(QString(), chkAtivo);
    cima->addLayout(form, 2);
    auto *vigencia = new QGroupBox(u"Período de Vigência"_s, pagina);
    auto *lv = new QHBoxLayout(vigencia);
    dtIni = campoData(vigencia, u"dtIni"_s);
    dtFim = campoData(vigencia, u"dtFim"_s);
    lv->addWidget(dtIni);
    lv->addWidget(new QLabel(u"à"_s, vigencia));
    lv->addWidget(dtFim);
    cima->addWidget(vigencia);
    auto *filiais = new QGroupBox(u"Filiais"_s, pagina);
    auto *lf = new QVBoxLayout(filiais);
    lstFiliais = new QListWidget(filiais);
    lstFiliais->setObjectName(u"lstFiliais"_s);
    lstFiliais->setMaximumHeight(90);
    chkSelTodas = new QCheckBox(u"Seleciona todas"_s, filiais);
    // Sets the tick of all branches in both directions. It works one way: ticking the branches by
    // hand does not change this box.
    connect(chkSelTodas, &QCheckBox::toggled, this, [this](bool todas) {
        for (int i = 0; i < lstFiliais->count(); ++i)
            lstFiliais->item(i)->setCheckState(todas ? Qt::Checked : Qt::Unchecked);
    });
    lf->addWidget(lstFiliais);
    lf->addWidget(chkSelTodas);
    cima->addWidget(filiais, 1);
    layout->addLayout(cima);
    auto *produtos = new QHBoxLayout;
    produtos->addWidget(montaProdutos(pagina, u"Produtos Promocionais"_s, promo));
    produtos->addWidget(montaProdutos(pagina, u"Produtos Bonificados"_s, bonif));
    layout->addLayout(produtos, 1);
}

// Sends the search fields as they stand to PesquisaKits and rebuilds the grid from the result. If
// the query fails, the user gets the message and the previous rows stay.
void TfrmKitsPromocionais::Pesquisa()
{
    PesquisaKit p;
    p.por = static_cast<PesquisaKit::Por>(cbOpcao->currentIndex());
    p.texto = edtPesquisa->text();
    p.semelhanca = chkSemelhanca->isChecked();
    p.todos = chkTodos->isChecked();
    p.de = dtVigDe->date();
    p.ate = dtVigAte->date();
    db::RowSet linhas;
    try {
        linhas = PesquisaKits(db_, db::currentCompany(), p);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar KITS PROMOCIONAIS!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    // Result columns are taken by position, so the query's column order has to match the grid's
    // titles, with the kit code in column 0 where the other methods read it back with toInt().
    grdKits->setRowCount(int(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < grdKits->columnCount(); ++c)
            grdKits->setItem(r, c,
                             new QTableWidgetItem(textoLista(linhas.rows[r].value(c), c)));
    // Selects the first kit, so that opening the detail page or pressing change has a row to work
    // on. With no result there is no current row, and those methods test for a row below 0.
    if (linhas.size() > 0)
        grdKits->setCurrentCell(0, 0);
}

// Redraws the grid from lista.itens, row for row, so a grid row number is also an index into the
// list. The edit and remove methods depend on that match.
void TfrmKitsPromocionais::mostraProdutos(Lista &lista)
{
    lista.grade->setRowCount(int(lista.itens.size()));
    for (int r = 0; r < lista.itens.size(); ++r) {
        // Taken by reference on purpose: a description and unit found here are written back into
        // the list, so the next redraw finds them filled and makes no new query. A failed lookup
        // shows a message and the row is still drawn, without its description.
        ItemKitPromocional &i = lista.itens[r];
        if (i.COD_PROD > 0 && i.DESCRICAO.trimmed().isEmpty()) {
            try {
                if (const auto produto = ProdutoKit(db_, db::currentCompany(), i.COD_PROD)) {
                    i.DESCRICAO = produto->first;
                    i.UNID = produto->second;
                }
            } catch (const std::exception &e) {
                MensagemSistema(u"ERRO ao pesquisar DESCRIÇÃO do produto "_s + lista.nome +
                                    u" de código: "_s + QString::number(i.COD_PROD) +
                                    u"\nMsg.Original: "_s + errorMessage(e),
                                u"E"_s);
            }
        }
        const QStringList textos{QString::number(i.COD_PROD), i.DESCRICAO, i.UNID,
                                 formatFloat(u"#,0.000;-#,0.000"_s, i.QTD)};
        for (int c = 0; c < textos.size(); ++c) {
            auto *celula = new QTableWidgetItem(textos[c]);
            if (c == 3)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lista.grade->setItem(r, c, celula);
        }
    }
}

// Sets the controls of one product list for row editing (item true) or browsing. It reads
// kitEmEdicao_ and whether the list is empty, so call it after changing either. In a new kit with
// no products, Adicionar is enabled while Editar and Remover are not; once a product is saved, all
// three are.
void TfrmKitsPromocionais::modoItem(Lista &lista, bool item)
{
    // editada is -2 when no row is being edited, -1 for a new row and 0 or more for the index of
    // an existing one. Leaving row mode resets it here, so callers that still need the index must
    // copy it first.
    if (!item)
        lista.editada = -2;
    const bool vazia = lista.itens.isEmpty();
    lista.btnAdicionar->setEnabled(kitEmEdicao_ && !item);
    lista.btnEditar->setEnabled(kitEmEdicao_ && !item && !vazia);
    lista.btnRemover->setEnabled(kitEmEdicao_ && !item && !vazia);
    lista.btnSalvar->setEnabled(kitEmEdicao_ && item);
    lista.btnCancelar->setEnabled(kitEmEdicao_ && item);
    // Locked during a row edit, so the selection cannot be moved with the mouse or keys away from
    // the row that editada points to.
    lista.grade->setEnabled(!item);
    // The code and its search button stay enabled with no row being edited, because typing a code
    // or pressing the button is itself a way to start one.
    lista.edtCodigo->setEnabled(kitEmEdicao_);
    lista.btnPesquisar->setEnabled(kitEmEdicao_);
    lista.edtQuantidade->setEnabled(kitEmEdicao_ && item);
}

// Zero code and zero quantity show as empty edits, so passing a default item clears the fields.
void TfrmKitsPromocionais::preencheEdicao(Lista &lista, const ItemKitPromocional &item)
{
    lista.edtCodigo->setText(item.COD_PROD > 0 ? QString::number(item.COD_PROD) : QString());
    lista.edtDescricao->setText(item.DESCRICAO);
    lista.edtUnid->setText(item.UNID);
    lista.edtQuantidade->setText(item.QTD > 0 ? formatFloat(u"#,0.000;-#,0.000"_s, item.QTD)
                                              : QString());
}

void TfrmKitsPromocionais::adicionaProduto(Lista &lista)
{
    if (!kitEmEdicao_ || lista.emEdicao())
        return;
    // Set before the fields are filled: -1 marks the row as new, and salvaProduto will append it
    // instead of replacing one.
    lista.editada = -1;
    preencheEdicao(lista, {});
    modoItem(lista, true);
    lista.edtCodigo->setFocus();
}

void TfrmKitsPromocionais::editaProduto(Lista &lista)
{
    const int r = lista.grade->currentRow();
    // currentRow() is -1 when nothing is selected; the upper bound keeps the index inside the list
    // before it is used.
    if (!kitEmEdicao_ || lista.emEdicao() || r < 0 || r >= lista.itens.size())
        return;
    lista.editada = r;
    preencheEdicao(lista, lista.itens[r]);
    modoItem(lista, true);
    lista.edtCodigo->setFocus();
}

void TfrmKitsPromocionais::cancelaProduto(Lista &lista)
{
    // The list was not touched during the edit, so cancelling is a matter of leaving row mode and
    // showing the selected row's stored values again, or blanks if no row is selected.
    modoItem(lista, false);
    const int r = lista.grade->currentRow();
    preencheEdicao(lista, r >= 0 && r < lista.itens.size() ? lista.itens[r]
                                                           : ItemKitPromocional{});
}

void TfrmKitsPromocionais::removeProduto(Lista &lista)
{
    const int r = lista.grade->currentRow();
    if (!kitEmEdicao_ || lista.emEdicao() || r < 0 || r >= lista.itens.size())
        return;
    lista.itens.removeAt(r);
    // Removing shifts the rows below up by one, so the grid is redrawn at once. modoItem follows
    // because the list may now be empty, which disables Editar and Remover.
    mostraProdutos(lista);
    modoItem(lista, false);
}

// Checks the edited row and puts it in the list in memory; the database gets it when the kit is
// saved. Each refusal returns with the row still being edited, so the user can correct it.
void TfrmKitsPromocionais::salvaProduto(Lista &lista)
{
    if (!lista.emEdicao())
        return;
    // An existing row starts from its stored copy, which keeps the registration user and time that
    // the fields do not show.
    ItemKitPromocional item =
        lista.editada >= 0 ? lista.itens[lista.editada] : ItemKitPromocional{};
    item.COD_PROD = lista.edtCodigo->text().toInt();
    item.DESCRICAO = lista.edtDescricao->text();
    item.UNID = lista.edtUnid->text();
    // Text that gives no number becomes 0 and is left for ValidaItemKit to judge.
    item.QTD = ValorDigitado(lista.edtQuantidade->text()).value_or(0);
    // A code typed without leaving its edit was never looked up.
    if (item.COD_PROD > 0) {
        const auto produto = ProdutoKit(db_, db::currentCompany(), item.COD_PROD);
        if (!produto) {
            MensagemSistema(u"Produto não encontrado!"_s, u"I"_s);
            lista.edtCodigo->setFocus();
            return;
        }
        item.DESCRICAO = produto->first;
        item.UNID = produto->second;
    }
    // Receives the row's index, -1 for a new one, along with the list, so the item can be told
    // apart from the other rows. An empty text means it was accepted. The focus choice below
    // compares the exact message, so its wording must stay equal to the one ValidaItemKit returns.
    const QString erro = ValidaItemKit(lista.itens, item, lista.editada);
    if (!erro.isEmpty()) {
        MensagemSistema(erro, u"I"_s);
        (erro == u"Informe a quantidade!"_s ? lista.edtQuantidade : lista.edtCodigo)->setFocus();
        return;
    }
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const QString nome = usuario.name.isEmpty() ? usuario.nickname : usuario.name;
    // Stamped with the database server's clock, not the workstation's.
    const QDateTime agora = db_.serverDateTime();
    // Keeps the row number, since modoItem resets editada at the end. With three products and a
    // new one, editada is -1, the item is appended and linha becomes 3, the row selected after the
    // redraw.
    int linha = lista.editada;
    if (linha < 0) {
        item.USUARIO_CAD = nome;
        item.DATAHORA_CAD = agora;
        lista.itens.append(item);
        linha = int(lista.itens.size()) - 1;
    } else {
        item.USUARIO_ALT = nome;
        item.DATAHORA_ALT = agora;
        lista.itens[linha] = item;
    }
    mostraProdutos(lista);
    lista.grade->setCurrentCell(linha, 0);
    modoItem(lista, false);
    lista.btnAdicionar->setFocus();
}

// Resolves the code when its edit is left: looks the product up, fills description and unit, and
// moves on to the quantity. A code that is unknown or whose lookup fails clears the three fields
// and puts the focus back on the code.
void TfrmKitsPromocionais::codigoProdutoExit(Lista &lista)
{
    // Opening the search takes the focus from the edit, which can emit editingFinished again;
    // pesquisando_ stops that second call from opening another search.
    if (!lista.emEdicao() || pesquisando_)
        return;
    int codigo = lista.edtCodigo->text().toInt();
    // toInt() gives 0 for an empty text as well as for a typed 0, so both open the product search.
    // If nothing is chosen, the code stays 0 and no lookup is made.
    if (codigo == 0) {
        pesquisando_ = true;
        codigo = pesquisaProduto ? pesquisaProduto() : 0;
        pesquisando_ = false;
    }
    QString descricao, unidade;
    if (codigo > 0) {
        try {
            const auto produto = ProdutoKit(db_, db::currentCompany(), codigo);
            if (produto) {
                descricao = produto->first;
                unidade = produto->second;
            } else {
                MensagemSistema(u"Produto não encontrado!"_s, u"I"_s);
                codigo = 0;
            }
        } catch (const std::exception &e) {
            MensagemSistema(u"ERRO ao pesquisar produto!\nMsg.Original: "_s + errorMessage(e),
                            u"E"_s);
            codigo = 0;
        }
    }
    lista.edtCodigo->setText(codigo > 0 ? QString::number(codigo) : QString());
    lista.edtDescricao->setText(descricao);
    lista.edtUnid->setText(unidade);
    (codigo > 0 ? lista.edtQuantidade : lista.edtCodigo)->setFocus();
}

void TfrmKitsPromocionais::pesquisaProdutoClick(Lista &lista)
{
    if (!kitEmEdicao_)
        return;
    // Starts a new row if none is being edited; otherwise the chosen product replaces the code of
    // the current one.
    if (!lista.emEdicao())
        adicionaProduto(lista);
    // The 0 is what makes codigoProdutoExit open the search, even if a code was already typed.
    lista.edtCodigo->setText(u"0"_s);
    codigoProdutoExit(lista);
}

// Watches both code edits for key presses while a kit is being edited. Events it does not consume
// go on to the base form and then to the edit.
bool TfrmKitsPromocionais::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && kitEmEdicao_)
        for (Lista *l : {&promo, &bonif}) {
            if (watched != l->edtCodigo)
                continue;
            const auto *tecla = static_cast<QKeyEvent *>(event);
            if (tecla->key() == Qt::Key_Escape && l->emEdicao()) {
                cancelaProduto(*l);
                // Consumes the key, so Escape cancels the product row and goes no further.
                return true;
            }
            // Typing into the code with no row being edited starts a new one.
            if (!l->emEdicao() && !tecla->text().isEmpty() && tecla->text().at(0).isPrint())
                adicionaProduto(*l);
        }
    return TfrmTempNewForm::eventFilter(watched, event);
}

// Loads a kit and reports failure with a message and false. The assignment happens after
// CarregaKit returns, so on an exception the caller's kit is unchanged.
bool TfrmKitsPromocionais::carregaKit(int codigo, KitPromocional &kit)
{
    try {
        kit = CarregaKit(db_, db::currentCompany(), codigo);
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return false;
    }
}

// Puts a kit on the detail page and keeps it in kit_ as the base for saving and cancelling. It
// does not change kitEmEdicao_; callers follow it with editando when they start or end an edit.
void TfrmKitsPromocionais::mostraKit(const KitPromocional &kit)
{
    kit_ = kit;
    edtCodigo->setText(kit.COD_KIT > 0 ? QString::number(kit.COD_KIT) : QString());
    edtDescricao->setText(kit.DESCRICAO);
    chkAtivo->setChecked(kit.ATIVO == u"S"_s);
    // QDateEdit ignores an invalid date and would go on showing the previous kit's, so a missing
    // date is replaced by today.
    dtIni->setDate(kit.DT_INI_VIG.isValid() ? kit.DT_INI_VIG : QDate::currentDate());
    dtFim->setDate(kit.DT_FIM_VIG.isValid() ? kit.DT_FIM_VIG : QDate::currentDate());
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    lstFiliais->clear();
    QList<std::pair<int, QString>> filiais;
    try {
        // On failure the branch list stays empty after the message and the rest of the kit is
        // still shown.
        filiais = FiliaisKit(db_, db::currentCompany(), usuario.userCode);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao carregar FILIAIS da base de dados!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
    for (const auto &[filial, caption] : std::as_const(filiais)) {
        auto *item = new QListWidgetItem(caption, lstFiliais);
        // The branch number travels with the item under UserRole; actSalvarExecute reads it back
        // from there, not from the caption.
        item->setData(Qt::UserRole, filial);
        item->setCheckState(kit.filiais.contains(filial) ? Qt::Checked : Qt::Unchecked);
    }
    promo.itens = kit.promocionais;
    bonif.itens = kit.bonificados;
    // Any row edit left open belonged to the previous kit, so the fields are cleared and modoItem
    // drops it.
    for (Lista *l : {&promo, &bonif}) {
        mostraProdutos(*l);
        preencheEdicao(*l, {});
        modoItem(*l, false);
    }
}

// Switches the form between browsing and editing a kit. New, change and delete are enabled exactly
// when save and cancel are not.
void TfrmKitsPromocionais::editando(bool sim)
{
    actNovo->setEnabled(!sim);
    actAlterar->setEnabled(!sim);
    actExcluir->setEnabled(!sim);
    actSalvar->setEnabled(sim);
    actCancelar->setEnabled(sim);
    for (QWidget *w : std::initializer_list<QWidget *>{edtDescricao, chkAtivo, dtIni, dtFim,
                                                       lstFiliais, chkSelTodas})
        w->setEnabled(sim);
    // Must be set before the loop, because modoItem reads it to decide what to enable in each
    // product list.
    kitEmEdicao_ = sim;
    for (Lista *l : {&promo, &bonif})
        modoItem(*l, false);
}

void TfrmKitsPromocionais::actNovoExecute()
{
    KitPromocional novo;
    novo.COD_EMP = db::currentCompany();
    // Both ends of the validity start on the server's date, so an untouched new kit covers a
    // single day.
    novo.DT_INI_VIG = novo.DT_FIM_VIG = db_.serverDateTime().date();
    mostraKit(novo);
    chkSelTodas->setChecked(false);
    // Comes before the page switch: while kitEmEdicao_ is false, currentChanged would load the
    // list's selected kit over the new one.
    editando(true);
    pgcPrincipal->setCurrentIndex(1);
    edtDescricao->setFocus();
}

void TfrmKitsPromocionais::actAlterarExecute()
{
    const int r = grdKits->currentRow();
    if (r < 0)
        return;
    KitPromocional kit;
    // Reads the kit again by the code in column 0 instead of using what the page shows. If that
    // fails, the form stays in browsing mode.
    if (!carregaKit(grdKits->item(r, 0)->text().toInt(), kit))
        return;
    mostraKit(kit);
    editando(true);
    pgcPrincipal->setCurrentIndex(1);
}

void TfrmKitsPromocionais::actSalvarExecute()
{
    // A product row still being edited is not yet in lista.itens, so saving now would leave out
    // what was typed. The focus goes to the list that holds it.
    for (Lista *l : {&promo, &bonif})
        if (l->emEdicao()) {
            MensagemSistema(u"Salve ou cancele o item antes de continuar!"_s, u"I"_s);
            l->edtCodigo->setFocus();
            return;
        }
    // Starts from kit_ to keep what the form does not edit, such as COD_KIT, and works on a copy
    // so a refused save leaves kit_ as it was.
    KitPromocional kit = kit_;
    kit.DESCRICAO = edtDescricao->text();
    kit.ATIVO = chkAtivo->isChecked() ? u"S"_s : u"N"_s;
    kit.DT_INI_VIG = dtIni->date();
    kit.DT_FIM_VIG = dtFim->date();
    // Rebuilt from the ticks; without the clear, the branches kept from kit_ would be added a
    // second time and unticked ones would remain.
    kit.filiais.clear();
    for (int i = 0; i < lstFiliais->count(); ++i)
        if (lstFiliais->item(i)->checkState() == Qt::Checked)
            kit.filiais.append(lstFiliais->item(i)->data(Qt::UserRole).toInt());
    kit.promocionais = promo.itens;
    kit.bonificados = bonif.itens;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    QString erro = ValidaKit(kit);
    // The database is reached only if ValidaKit returns an empty text. Both kinds of failure end
    // in the same message below, where a text beginning with ERRO is shown as type E and other
    // texts as type I. The form stays in edit mode with its input.
    if (erro.isEmpty()) {
        try {
            SalvaKit(db_, kit, usuario.userCode, usuario.name.isEmpty() ? usuario.nickname
                                                                         : usuario.name);
        } catch (const std::exception &e) {
            erro = errorMessage(e);
        }
    }
    if (!erro.isEmpty()) {
        MensagemSistema(erro, erro.startsWith(u"ERRO"_s) ? u"E"_s : u"I"_s);
        return;
    }
    // Runs after a successful save, so a later cancel starts from this kit. The code shown is the
    // one kit holds once SalvaKit has returned.
    kit_ = kit;
    edtCodigo->setText(QString::number(kit.COD_KIT));
    editando(false);
    Pesquisa();
}

void TfrmKitsPromocionais::actCancelarExecute()
{
    // A kit that has a code is read again from the database, discarding the edits; a new one gives
    // way to a blank form. If the read throws, editando is not reached and the edit stays open.
    mostraKit(kit_.COD_KIT > 0 ? CarregaKit(db_, db::currentCompany(), kit_.COD_KIT)
                               : KitPromocional{});
    editando(false);
}

void TfrmKitsPromocionais::actExcluirExecute()
{
    const int r = grdKits->currentRow();
    // With no row selected the test stops there and the question is not asked.
    if (r < 0 || !ConfirmacaoSistema(u"Confirma a exclusão do registro?"_s, u"N"_s))
        return;
    // An exception here skips the new search, so the list keeps its rows until a deletion has gone
    // through.
    ExcluiKit(db_, db::currentCompany(), grdKits->item(r, 0)->text().toInt());
    Pesquisa();
}

} // namespace tarvo::retail
