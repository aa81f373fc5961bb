// The loading window's start, opening, summary and handheld distribution pages.

#include "retail/ui/frm_pe_carregamento.h"

#include "framework/core/errors.h"
#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "retail/conferencia_carregamento.h"
#include "retail/pesquisa_carregamento.h"
#include "retail/carregamento_operacoes.h"
#include "retail/ui/entrada_produto_pe.h"
#include "salesforce/distribution/geracao_pda.h"
#include "salesforce/ui/frm_monitor_distrib.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

// Builds four pages of the loading wizard (start, opening, summary and handheld distribution) and
// runs the checks of the first two. The radio button chosen at the start is fixed in acao_ and
// operacao_, which decide the pages to skip and the loads offered for opening. ValidarAbertura
// then sets carga_, either from a load it has just created or from the row picked in the list, and
// the summary and distribution pages query by that id. The lower-case monta methods create the
// widgets and page ids, so they must run before the methods that read them.
QTableWidget *tabelaInicio(const QStringList &colunas, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(colunas.size()), parent);
    t->setHorizontalHeaderLabels(colunas);
    // The chosen load is later read from the current row and its cell texts, so a selection is one
    // whole row and the cells can't be edited.
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    CorLinhaAtual(*t);
    return t;
}

// Fills a list of loads with "Código", "Data", "Filial", "Situação"; the status letter and the
// branch code ride on the first cell.
void preencheCargas(QTableWidget &t, const db::RowSet &rs)
{
    t.setRowCount(0);
    for (qsizetype i = 0; i < rs.size(); ++i) {
        const int r = t.rowCount();
        t.insertRow(r);
        auto *codigo = new QTableWidgetItem(rs.value(i, u"ID_CARREGTO"_s).toString());
        // Trimmed because ValidarAbertura compares this letter with exactly "N"; a padded value
        // from the database would not match.
        codigo->setData(Qt::UserRole, rs.value(i, u"STATUS"_s).toString().trimmed());
        // The opening page reads this code back when the current row changes and uses it to look
        // up the branch's vehicle, so the user never picks the branch of an existing load.
        codigo->setData(Qt::UserRole + 1, CodigoFilialItem(rs.value(i, u"FILIAL"_s).toString()));
        t.setItem(r, 0, codigo);
        // A null date becomes an invalid QDate, whose text is empty, so the cell is left blank.
        t.setItem(r, 1,
                  new QTableWidgetItem(
                      rs.value(i, u"DATA"_s).toDateTime().date().toString(u"dd/MM/yyyy"_s)));
        t.setItem(r, 2, new QTableWidgetItem(rs.value(i, u"FILIAL"_s).toString()));
        t.setItem(r, 3, new QTableWidgetItem(rs.value(i, u"STATUS_DESC"_s).toString()));
    }
}

QLineEdit *somenteLeitura(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// Cell for a quantity, with three decimals and the locale's own separators, so 2.5 shows as 2,500.
// It is aligned right to keep the decimals of a column under each other.
QTableWidgetItem *numero(double valor)
{
    auto *c = new QTableWidgetItem(localeBrasil().toString(valor, 'f', 3));
    c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

} // namespace

// Creates the start page: the radio buttons that acao() reads and the list that CarregaAndamento
// fills.
void TfrmPECarregamento::montaInicio()
{
    auto *pagina = new QWidget;
    auto *lp = new QVBoxLayout(pagina);
    auto *escolha = new QGroupBox(u"Escolha abaixo o que deseja fazer:"_s, pagina);
    auto *le = new QVBoxLayout(escolha);
    auto *grupo = new QButtonGroup(escolha);
    rdbNovo = new QRadioButton(u"Novo"_s, escolha);
    rdbContinuar = new QRadioButton(u"Continuar"_s, escolha);
    rdbRecarga = new QRadioButton(u"Recarga"_s, escolha);
    rdbCancelar = new QRadioButton(u"Cancelar"_s, escolha);
    rdbConsultar = new QRadioButton(u"Consultar"_s, escolha);
    for (QRadioButton *r : {rdbNovo, rdbContinuar, rdbRecarga, rdbCancelar, rdbConsultar}) {
        grupo->addButton(r);
        le->addWidget(r);
    }
    // The group allows one checked button at a time, so with this default there is a choice from
    // the beginning. It is also the value acao() falls back to.
    rdbNovo->setChecked(true);
    lp->addWidget(escolha);
    auto *andamento = new QGroupBox(u"Carregamentos em andamento"_s, pagina);
    auto *la = new QVBoxLayout(andamento);
    tblAndamento =
        tabelaInicio({u"Código"_s, u"Data"_s, u"Filial"_s, u"Situação"_s}, andamento);
    tblAndamento->setObjectName(u"tblAndamento"_s);
    la->addWidget(tblAndamento);
    // The row selected in this list does not open a load by itself. inicioNext only uses it to
    // place the opening page's list on the same load.
    la->addWidget(new QLabel(u"* somente informativo"_s, andamento));
    lp->addWidget(andamento, 1);
    pgInicio = addStep(u"Início"_s, u"Início"_s, QString(), pagina);
}

// Builds one page for two uses. A new load picks its branch in cbxFilial; an existing one shows it
// in edtFilialAbertura and is picked in tblAbrir. inicioNext shows one set and hides the other.
void TfrmPECarregamento::montaAbertura()
{
    auto *pagina = new QWidget;
    auto *lp = new QVBoxLayout(pagina);
    auto *campos = new QFormLayout;
    auto *filial = new QWidget(pagina);
    auto *lf = new QHBoxLayout(filial);
    lf->setContentsMargins(0, 0, 0, 0);
    cbxFilial = new QComboBox(filial);
    // Each item shows the branch text and carries the branch code as its data. With no branch in
    // the user's scope the combo stays empty, its data converts to 0 and ValidarAbertura refuses
    // the opening.
    const app::LookupScope escopo = app::lookupScope(db_, empresa_, codUsuario_);
    for (const FilialProntaEntrega &f : FiliaisProntaEntrega(db_, escopo))
        cbxFilial->addItem(f.texto, f.codigo);
    edtFilialAbertura = somenteLeitura(filial);
    lf->addWidget(cbxFilial, 1);
    lf->addWidget(edtFilialAbertura, 1);
    campos->addRow(u"Filial Pronta Entrega"_s, filial);
    edtVeiculo = somenteLeitura(pagina);
    edtTransportadora = somenteLeitura(pagina);
    edtItinerario = somenteLeitura(pagina);
    campos->addRow(u"Veículo"_s, edtVeiculo);
    campos->addRow(u"Transportadora"_s, edtTransportadora);
    campos->addRow(u"Itinerário Padrão"_s, edtItinerario);
    // The casts give the braced list a single element type, which the loop needs. This marks the
    // fields; ValidarAbertura tests their contents itself.
    for (QWidget *c : {static_cast<QWidget *>(cbxFilial), static_cast<QWidget *>(edtVeiculo),
                       static_cast<QWidget *>(edtTransportadora),
                       static_cast<QWidget *>(edtItinerario)})
        Wizard::setMandatory(c, true);
    lp->addLayout(campos);
    auto *nota = new QLabel(u"Atribuído pelo itinerário principal do cliente parametrizado para a "
                            "operação CD -> PE \nÉ utlizado na criação do romaneio de carga "
                            "quando NÃO houver pré-venda (neste cenário, é utilizado o itinerário "
                            "do lote vinculado)"_s,
                            pagina);
    nota->setWordWrap(true);
    lp->addWidget(nota);
    grpAbrir = new QGroupBox(u"Selecione o carregamento que deseja continuar "_s, pagina);
    auto *la = new QVBoxLayout(grpAbrir);
    tblAbrir = tabelaInicio({u"Código"_s, u"Data"_s, u"Filial"_s, u"Situação"_s}, grpAbrir);
    tblAbrir->setObjectName(u"tblAbrir"_s);
    la->addWidget(tblAbrir);
    lp->addWidget(grpAbrir, 1);
    // Without the list (a new load) the fields stay at the top.
    lp->addStretch(0);
    // Connected after the combo is filled, so adding the first item does not start a lookup.
    // Outside Novo the vehicle data belongs to the load chosen in tblAbrir and must not be
    // overwritten from here.
    connect(cbxFilial, &QComboBox::currentIndexChanged, this, [this] {
        if (acao_ == Acao::Novo)
            mostraDadosAbertura(cbxFilial->currentData().toInt());
    });
    // Also fires with row -1 when the list loses its current row. The branch text is then emptied
    // and code 0 is passed on, which resets the vehicle fields as well.
    connect(tblAbrir, &QTableWidget::currentCellChanged, this, [this](int linha) {
        const QTableWidgetItem *c = linha >= 0 ? tblAbrir->item(linha, 0) : nullptr;
        edtFilialAbertura->setText(c ? tblAbrir->item(linha, 2)->text() : QString());
        mostraDadosAbertura(c ? c->data(Qt::UserRole + 1).toInt() : 0);
    });
    pgAbertura = addStep(u"Abertura"_s, u"Abertura"_s,
                         u"Escolha qual filial irá realizar a Pronta-Entrega"_s, pagina);
}

// Shows the vehicle, carrier and route of a branch. A code of 0 or less skips the database and
// shows the default values, which is how callers reset the fields when no load is selected.
void TfrmPECarregamento::mostraDadosAbertura(int filial)
{
    const DadosAberturaFilial d = filial > 0 ? LeDadosAberturaFilial(db_, empresa_, filial)
                                             : DadosAberturaFilial{};
    edtVeiculo->setText(d.veiculo);
    edtTransportadora->setText(d.transportadora);
    edtItinerario->setText(d.itinerario);
}

// Reads the radio buttons as they stand now. Later steps use acao_, which inicioNext sets once the
// choice is accepted, so both agree only from that moment.
TfrmPECarregamento::Acao TfrmPECarregamento::acao() const
{
    if (rdbContinuar->isChecked())
        return Acao::Continuar;
    if (rdbRecarga->isChecked())
        return Acao::Recarga;
    if (rdbCancelar->isChecked())
        return Acao::Cancelar;
    if (rdbConsultar->isChecked())
        return Acao::Consultar;
    return Acao::Novo;
}

// Lists the loads in situations A, E, T and N. That covers what inicioNext offers both for
// continuing (A, E, N) and for recharging (T), so a row picked here can be found again there.
void TfrmPECarregamento::CarregaAndamento()
{
    db::RowSet cargas;
    try {
        cargas = CarregamentosPorSituacao(db_, empresa_, {u"A"_s, u"E"_s, u"T"_s, u"N"_s});
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao consultar carregamentos em andamento!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
    // Runs after a failed query too. The set is then still empty, so old rows disappear and
    // inicioNext refuses Continuar for lack of loads.
    preencheCargas(*tblAndamento, cargas);
    if (tblAndamento->rowCount() > 0)
        tblAndamento->selectRow(0);
}

// Writes each flag in both directions, so going back and choosing another action undoes the
// earlier route, including the pages ValidarAbertura skipped for a load in situation N.
void TfrmPECarregamento::defineRota(Acao a)
{
    const bool carga = a == Acao::Novo || a == Acao::Continuar || a == Acao::Recarga;
    // For example, Cancelar skips these four pages and the consultation, leaving the cancellation
    // and effectuation pages. Consultar skips these four, the effectuation and the cancellation.
    for (int id : {pgAbertura, pgConferencia, pgResumo, pgDistribuicao})
        setSkipped(id, !carga);
    // The cancellation runs on the step page after its own page.
    setSkipped(pgEfetivar, a == Acao::Consultar);
    setSkipped(pgCancelar, a != Acao::Cancelar);
    setSkipped(pgConsultar, a != Acao::Consultar);
}

// Accepts the chosen action, sets the route and prepares the opening page for it. Returning false
// refuses the step, and then acao_, the route and carga_ keep their previous values.
bool TfrmPECarregamento::inicioNext()
{
    // A failed save of an opening is tried again only from the start.
    setNextEnabled(pgAbertura, true);
    const Acao a = acao();
    // The start list also holds loads in situation T, so it can have rows while the list for
    // continuing ends up empty. ValidarAbertura catches that case.
    if (a == Acao::Continuar && tblAndamento->rowCount() == 0) {
        MensagemSistema(u"Não há carregamentos em andamento para continuar! Realize um novo "
                        "carregamento."_s,
                        u"I"_s);
        return false;
    }
    acao_ = a;
    defineRota(a);
    operacao_ = a == Acao::Recarga ? Operacao::Recarga : Operacao::Carregamento;
    // Forgets the load of an earlier pass through the wizard. ValidarAbertura sets the id again
    // for a new, continued or recharged load.
    carga_ = 0;
    const bool novo = a == Acao::Novo;
    cbxFilial->setVisible(novo);
    edtFilialAbertura->setVisible(!novo);
    grpAbrir->setVisible(!novo);
    grpAbrir->setTitle(a == Acao::Recarga ? u"Selecione o carregamento que deseja recarregar "_s
                                          : u"Selecione o carregamento que deseja continuar "_s);
    if (novo) {
        // Called directly because showing the combo does not change its index, so its signal would
        // not refresh fields left over from another action.
        mostraDadosAbertura(cbxFilial->currentData().toInt());
        return true;
    }
    // Cancelar and Consultar need no list, since defineRota has already skipped the opening page
    // for them.
    if (a == Acao::Continuar || a == Acao::Recarga) {
        const QStringList situacoes =
            a == Acao::Recarga ? QStringList{u"T"_s} : QStringList{u"A"_s, u"E"_s, u"N"_s};
        preencheCargas(*tblAbrir, CarregamentosPorSituacao(db_, empresa_, situacoes));
        // Positioned on the load chosen in the start list.
        const QTableWidgetItem *escolhida =
            tblAndamento->currentRow() >= 0 ? tblAndamento->item(tblAndamento->currentRow(), 0)
                                            : nullptr;
        // Starts on the first row, or -1 for an empty list, and moves to the start list's load if
        // it is present. With load 57 selected there and rows 60 and 57 here, linha goes from 0 to
        // 1; a load of another situation is not found and row 0 stays.
        int linha = tblAbrir->rowCount() > 0 ? 0 : -1;
        for (int l = 0; escolhida && l < tblAbrir->rowCount(); ++l)
            if (tblAbrir->item(l, 0)->text() == escolhida->text())
                linha = l;
        // Dropping the current cell first makes the selection below a real change, so
        // currentCellChanged fires and loads the branch and vehicle fields even if the same row is
        // chosen again.
        tblAbrir->setCurrentCell(-1, -1);
        if (linha >= 0)
            tblAbrir->selectRow(linha);
        else
            mostraDadosAbertura(0);
    }
    return true;
}

// Checks the opening page and sets carga_. The order matters: the row or branch first, then the
// vehicle fields, and the write of a new load last, so that a refusal by these local checks leaves
// no load behind.
bool TfrmPECarregamento::ValidarAbertura()
{
    // Marks the mandatory fields and returns false, so each check can refuse in a single return.
    // It takes nullptr when there is no field the user could correct on this page.
    const auto recusa = [this](QWidget *foco) {
        markMandatoryFields(pgAbertura);
        if (foco)
            foco->setFocus();
        return false;
    };
    const bool novo = acao_ == Acao::Novo;
    const int linha = tblAbrir->currentRow();
    if (!novo && (linha < 0 || linha >= tblAbrir->rowCount())) {
        MensagemSistema(acao_ == Acao::Recarga
                            ? u"Não há carregamentos em trânsito para recarga! Volte para tela "
                              "anterior e inicie um novo carregamento."_s
                            : u"Não há carregamentos abertos para continuar! Volte para tela "
                              "anterior e inicie um novo carregamento."_s,
                        u"I"_s);
        return recusa(nullptr);
    }
    if (novo && cbxFilial->currentData().toInt() <= 0)
        return recusa(cbxFilial);
    // The vehicle's fields are checked before the new load is written.
    for (QLineEdit *c : {edtVeiculo, edtTransportadora, edtItinerario})
        if (c->text().trimmed().isEmpty())
            return recusa(c);
    // Removes the marks of an earlier refusal now that the page's own checks have passed. If the
    // database function refuses the opening below, recusa sets them again.
    clearMandatoryMarks(pgAbertura);
    if (novo) {
        AberturaCarregamento a;
        try {
            // The qualifier is needed: inside the class the plain name finds this method and hides
            // the function of the same name in the namespace.
            a = retail::ValidarAbertura(db_, empresa_, cbxFilial->currentData().toInt(),
                                        usuario_);
        } catch (const std::exception &e) {
            MensagemSistema(u"ERRO ao salvar abertura do lote no banco de dados! Não é possível "
                            "continuar!\nMsg.Original: "_s +
                                errorMessage(e),
                            u"E"_s);
            // After an exception the page can't be advanced until inicioNext enables it again. A
            // refusal that comes back as a message, handled below, leaves the button usable so
            // another branch can be tried.
            setNextEnabled(pgAbertura, false);
            return false;
        }
        if (!a) {
            MensagemSistema(a.mensagem, u"I"_s);
            return recusa(cbxFilial);
        }
        carga_ = a.idCarregto;
        return true;
    }
    carga_ = tblAbrir->item(linha, 0)->text().toInt();
    // A load already effected in part ("N") goes straight to the effectuation.
    const bool conferir = tblAbrir->item(linha, 0)->data(Qt::UserRole).toString() != u"N"_s ||
                          acao_ == Acao::Recarga;
    // Example: continuing a load in situation N gives conferir false and skips both pages, while A
    // or E keeps them. Both values are written because another row may have been validated before.
    setSkipped(pgConferencia, !conferir);
    setSkipped(pgResumo, !conferir);
    return true;
}

// Creates the summary widgets empty. MontaResumo, which differs only in its capital letter, fills
// them for the current load.
void TfrmPECarregamento::montaResumo()
{
    auto *pagina = new QWidget;
    auto *lp = new QVBoxLayout(pagina);
    memResumo = new QPlainTextEdit(pagina);
    memResumo->setReadOnly(true);
    memResumo->setObjectName(u"memResumo"_s);
    memResumo->setFixedHeight(190);
    lp->addWidget(memResumo);
    auto *grades = new QHBoxLayout;
    grpResumoPreVenda = new QGroupBox(u"Pedidos Pré-Venda"_s, pagina);
    auto *lv = new QVBoxLayout(grpResumoPreVenda);
    grpResumoLote = new QGroupBox(u"Lote Digitação"_s, grpResumoPreVenda);
    auto *ll = new QGridLayout(grpResumoLote);
    int n = 0;
    // Each pair holds the address of a member pointer and its label, so one loop can create the
    // fields and store them in the class.
    for (auto [campo, rotulo] : {std::pair{&edtResumoLote, u"Código"_s},
                                 std::pair{&edtResumoItinerario, u"Itinerário"_s},
                                 std::pair{&edtResumoVeiculo, u"Veículo"_s}}) {
        *campo = new QLineEdit(grpResumoLote);
        (*campo)->setReadOnly(true);
        // The code alone on the first row; the two names share the second.
        const int linha = n == 0 ? 0 : 1, coluna = n == 2 ? 2 : 0;
        // Label and field take neighbouring columns: n = 0 uses row 0, columns 0 and 1; n = 1 uses
        // row 1, columns 0 and 1; n = 2 uses row 1, columns 2 and 3.
        ll->addWidget(new QLabel(rotulo, grpResumoLote), linha, coluna);
        ll->addWidget(*campo, linha, coluna + 1);
        ++n;
    }
    edtResumoLote->setMaximumWidth(80);
    lv->addWidget(grpResumoLote);
    tblResumoPreVenda = tabelaInicio({u"Pedido"_s, u"Cliente"_s, u"Código"_s, u"Descrição"_s,
                                      u"Unid"_s, u"Quantidade"_s},
                                     grpResumoPreVenda);
    lv->addWidget(tblResumoPreVenda);
    grades->addWidget(grpResumoPreVenda, 1);
    auto *produtos = new QGroupBox(u"Produtos da Pronta Entrega"_s, pagina);
    auto *lr = new QVBoxLayout(produtos);
    tblResumoProdutos = tabelaInicio({u"Código"_s, u"Descrição"_s, u"Unid"_s,
                                      u"Código de Barras"_s, u"Quantidade"_s},
                                     produtos);
    lr->addWidget(tblResumoProdutos);
    grades->addWidget(produtos, 1);
    // The description column takes the spare width; it is column 3 in the pre-sale grid and column
    // 1 in the product grid.
    for (QTableWidget *t : {tblResumoPreVenda, tblResumoProdutos})
        t->horizontalHeader()->setSectionResizeMode(t == tblResumoPreVenda ? 3 : 1,
                                                    QHeaderView::Stretch);
    lp->addLayout(grades, 1);
    auto *botoes = new QHBoxLayout;
    btnSalvarSemEfetivarResumo = new QPushButton(u"Salvar sem efetivar"_s, pagina);
    // In a dialog, Enter can press an auto-default button; turning that off keeps the key from
    // leaving the load here.
    btnSalvarSemEfetivarResumo->setAutoDefault(false);
    connect(btnSalvarSemEfetivarResumo, &QPushButton::clicked, this,
            [this] { goTo(pgFim, false); });
    botoes->addWidget(btnSalvarSemEfetivarResumo);
    botoes->addStretch();
    lp->addLayout(botoes);
    pgResumo = addStep(u"Resumo"_s, u"Resumo"_s,
                       u"Confirme os dados do carregamento antes de prosseguir e efetivar a "
                       "operação"_s,
                       pagina);
}

// Rewrites the explanation and both grids from the database for carga_ and lote_. It replaces what
// was there, so it can run again after the user goes back and changes the checked quantities.
void TfrmPECarregamento::MontaResumo()
{
    const bool recarga = operacao_ == Operacao::Recarga;
    const QString filialCD =
        db_.scalar(u"SELECT D.RAZAO_SOCIAL FROM PE_PARAMETROS P JOIN TDIVISAO D ON D.COD_EMP = "
                   "P.COD_EMP AND D.COD_DIV = P.COD_DIV_CD WHERE P.COD_EMP = ?"_s,
                   {empresa_})
            .toString()
            .trimmed();
    // isVisible() is false whenever a parent is hidden, as happens once the opening page is off
    // screen. The test of acao_ is therefore what picks the read-only field for an existing load.
    const QString filialPE = edtFilialAbertura->isVisible() || acao_ != Acao::Novo
                                 ? edtFilialAbertura->text()
                                 : cbxFilial->currentText();
    const QString conferidos = recarga
                                   ? u"conferidos com a QUANTIDADE DA RECARGA."_s
                                   : u"conferidos."_s;
    QString texto = u"Confira o que será feito neste carregamento:\n\n\n"_s;
    texto += u"1º - Será criado um pedido de venda na filial CD: "_s + filialCD + u", "_s +
             u"onde será negativado o estoque dos produtos "_s + conferidos + u"\n\n"_s;
    texto += u"2º - Será criado um lançamento de entrada na filial PE: "_s + filialPE + u", "_s +
             u"onde será positivado o estoque dos produtos "_s + conferidos + u"\n\n"_s;
    if (!recarga)
        texto += u"3º - Será criado um lançamento de saída na filial CD que ficará disponível "
                 "para envio e geração da NFe de embarque no ZUdEreziz.\n\n"_s;
    memResumo->setPlainText(texto);
    // Only what this recharge transfers; a load shows all its rows.
    tblResumoProdutos->setRowCount(0);
    // The company parameter belongs to the product join and the load id to the filter, in that
    // order. The left join keeps a checked product that has no register entry, with a blank
    // description.
    QSqlQuery q = db_.exec(
        u"SELECT C.COD_PROD, P.DESCRICAO, C.UNID, P.PROCODBAR, C.QTD, "
        "COALESCE(C.QTD_CARREG_ANT, 0) FROM PE_CARREGTO_CONF_PRODUTOS C LEFT JOIN CE_PRODUTOS P "
        "ON P.COD_EMP = ? AND P.COD_PROD = C.COD_PROD WHERE C.ID_CARREGTO = ? AND C.TIPO_ER = "
        "'E' ORDER BY C.COD_PROD"_s,
        {empresa_, carga_});
    while (q.next()) {
        // A recharge shows the difference to what was loaded before: 120 now and 100 earlier gives
        // 20, and 100 against 100 gives 0 and is left out. A first load shows the 120.
        const double qtd = q.value(4).toDouble() - (recarga ? q.value(5).toDouble() : 0.0);
        if (recarga && qtd == 0)
            continue;
        const int r = tblResumoProdutos->rowCount();
        tblResumoProdutos->insertRow(r);
        // The first four columns of the query match the first four of the grid; the fifth is the
        // quantity worked out above, not the raw column.
        for (int c = 0; c < 4; ++c)
            tblResumoProdutos->setItem(r, c,
                                       new QTableWidgetItem(q.value(c).toString().trimmed()));
        tblResumoProdutos->setItem(r, 4, numero(qtd));
    }
    // Without a batch the vehicle's grid takes the whole column.
    grpResumoPreVenda->setVisible(lote_ > 0 && !recarga);
    // Emptied before the early return, so the rows of a batch shown earlier don't stay in the
    // grid.
    tblResumoPreVenda->setRowCount(0);
    if (lote_ <= 0 || recarga)
        return;
    const DadosLoteDigitacao dadosLote = LeDadosLoteDigitacao(db_, empresa_, lote_);
    edtResumoLote->setText(QString::number(lote_));
    edtResumoItinerario->setText(dadosLote.itinerario);
    edtResumoVeiculo->setText(dadosLote.veiculo);
    // setText leaves the cursor at the end, which would show the tail of a long name; moving it
    // back shows the beginning.
    for (QLineEdit *e : {edtResumoItinerario, edtResumoVeiculo})
        e->setCursorPosition(0);
    const db::RowSet itens = PRC_ERP_CONS_PRE_VENDA_ITENS(db_, empresa_, lote_);
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const int r = tblResumoPreVenda->rowCount();
        tblResumoPreVenda->insertRow(r);
        int c = 0;
        // The names follow the order of the grid's headers. After the loop c is 5, the quantity
        // column filled below.
        for (const QString &col : {u"COD_PED"_s, u"RAZAO_SOCIAL"_s, u"COD_PROD"_s,
                                   u"DESCRICAO"_s, u"UNID"_s})
            tblResumoPreVenda->setItem(
                r, c++, new QTableWidgetItem(itens.value(i, col).toString().trimmed()));
        tblResumoPreVenda->setItem(r, c, numero(itens.value(i, u"QTDCONF_FAT"_s).toDouble()));
    }
}

// Registers the page with an empty panel. The monitor is created on entry, because the handheld is
// looked up by carga_, which is known only after the opening.
void TfrmPECarregamento::montaDistribuicao()
{
    pnlDistribuicao = new QWidget;
    pnlDistribuicao->setObjectName(u"pnlDistribuicao"_s);
    auto *l = new QVBoxLayout(pnlDistribuicao);
    l->setContentsMargins(0, 0, 0, 0);
    pgDistribuicao = addStep(u"Distribuição AFV"_s, u"Distribuição AFV"_s,
                             u"Realize a distribuição para a o aparelho referente a filial da "
                             "Pronta Entrega e atualize seu estoque com o carregamento gerado"_s,
                             pnlDistribuicao);
    setEnterHook(pgDistribuicao, [this](Direction) {
        // A fresh monitor each time: the previous one goes first.
        delete monitorDistribuicao;
        // The panel is the monitor's parent and so owns it. The previous monitor has to be gone by
        // now, or two would share the panel.
        auto *monitor = new salesforce::TfrmMonitorDistrib(pnlDistribuicao);
        monitor->EmbutidoEmPagina(*pnlDistribuicao);
        monitorDistribuicao = monitor;
        // The handheld serving the van branch, when the user's list has it.
        QSqlQuery q = db_.exec(u"SELECT A.ID_PDA FROM PE_CARREGAMENTO C JOIN PDAS_FILIAL_ATEND A "
                               "ON A.COD_EMP = C.COD_EMP AND A.COD_FIL = C.COD_DIV_PE WHERE "
                               "C.COD_EMP = ? AND C.ID_CARREGTO = ? ORDER BY A.ID_PDA"_s,
                               {empresa_, carga_});
        // A branch with several handhelds uses the lowest ID_PDA, the first in the query's order.
        // With none, the monitor keeps its own selection.
        if (!q.next())
            return;
        const QString pda = q.value(0).toString().trimmed();
        // The match is made on the id taken from the item's text. If the handheld is not in the
        // list, the index does not change.
        for (int i = 0; i < monitor->cbbPda->count(); ++i)
            if (salesforce::IdPdaDoCombo(monitor->cbbPda->itemText(i)) == pda) {
                monitor->cbbPda->setCurrentIndex(i);
                break;
            }
    });
    setBackEnabled(pgDistribuicao, false);
}

} // namespace tarvo::retail
