// The pages and controls of the parameters window, built from the catalogue.

#include "admin/ui/tf_param.h"

#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

using namespace Qt::StringLiterals;

namespace {

// Cuts the path at its last "|": "A|B|C" gives "A|B", while "A" gives an empty string. The callers
// take that empty result to mean a top-level page.
QString pai(const QString &caminho)
{
    const qsizetype i = caminho.lastIndexOf(u'|');
    return i < 0 ? QString() : caminho.left(i);
}

// The paths that have inner pages.
QSet<QString> caminhosComFilhos()
{
    // Climbs from each parameter's page to the top: a page "A|B|C" adds "A|B" and then "A".
    // paginaDe gives an inner tab widget only to the paths found here, so a nested page needs at
    // least one catalogue parameter below its parent.
    QSet<QString> com;
    for (const ParametroSistema &p : CatalogoParametros())
        for (QString c = p.pagina; !pai(c).isEmpty(); c = pai(c))
            com.insert(pai(c));
    return com;
}

// The name holds the column but not the table, so entries that share a column get equal object
// names. The key from p.chave() is what tells parameters apart.
QString nomeObjeto(const QString &prefixo, const ParametroSistema &p)
{
    return prefixo + p.coluna;
}

// The lookup's rows (the company's where the table has COD_EMP), as "code - shown".
void preencheConsulta(db::Database &db, QComboBox *combo, const ConsultaParametro &c)
{
    // Table and column names cannot be bound as query parameters, so they are looked up in the
    // schema before they go into the SQL text. When one is unknown, the combo keeps just the items
    // it already has.
    const db::TableDef *t = db::findTable(c.tabela);
    if (!t || !t->column(c.chave) || !t->column(c.mostra))
        return;
    QStringList condicoes;
    QVariantList params;
    if (t->column(u"COD_EMP"_s)) {
        condicoes << u"COD_EMP = ?"_s;
        params << db::currentCompany();
    }
    // The catalogue's filter enters the SQL as written and is joined with AND. A filter with an OR
    // at its outer level needs its own parentheses, or the company condition would bind to its
    // first half only. It cannot carry a "?" either, since no value is bound for it.
    if (!c.filtro.isEmpty())
        condicoes << c.filtro;
    QString sql = u"SELECT %1, %2 FROM %3"_s.arg(c.chave, c.mostra, t->name);
    if (!condicoes.isEmpty())
        sql += u" WHERE "_s + condicoes.join(u" AND "_s);
    sql += u" ORDER BY %1"_s.arg(c.mostra);
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const QString chave = q.value(0).toString().trimmed();
        const QString mostra = q.value(1).toString().trimmed();
        // The item's data is the key alone, as text, and that is what mudou receives. Key "5" with
        // text "Norte" shows "5 - Norte" and holds "5"; when key and shown column are the same,
        // the value appears once.
        combo->addItem(c.chave == c.mostra ? chave : chave + u" - "_s + mostra, chave);
    }
}

} // namespace

// Returns the page of a path, building it on the first request. Missing parents are built by
// recursion: asking for "A|B" first also creates "A". The order of first requests therefore sets
// the order of the tabs.
QWidget *TF_param::paginaDe(const QString &caminho)
{
    if (QWidget *w = paginas_.value(caminho))
        return w;
    // Computed once, on the first call, so the catalogue is taken as fixed while the program runs.
    static const QSet<QString> comFilhos = caminhosComFilhos();
    auto *pagina = new QWidget;
    // Spaces go and "|" becomes "_": "Vendas|Caixa 1" gives "tbsVendas_Caixa1". The field area
    // adds "_campos" to this name, and montaPaginas and montaControle find it by that name, so
    // both ends must change together.
    pagina->setObjectName(u"tbs"_s + QString(caminho).remove(u' ').replace(u'|', u'_'));
    auto *layout = new QVBoxLayout(pagina);
    auto *campos = new QWidget;
    campos->setObjectName(pagina->objectName() + u"_campos"_s);
    auto *grade = new QGridLayout(campos);
    grade->setColumnStretch(0, 1);
    // The fields scroll when the clerk's screen is short; inner pages go below them.
    auto *rolagem = new QScrollArea(pagina);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(campos);
    // A page with inner tabs gives the spare height to them, and its own fields take stretch 0; a
    // page without them gives all of it to the scroll area.
    layout->addWidget(rolagem, comFilhos.contains(caminho) ? 0 : 1);
    if (comFilhos.contains(caminho)) {
        auto *abas = new QTabWidget(pagina);
        // Drops the "tbs" prefix, so "tbsVendas" gives "pgcVendas".
        abas->setObjectName(u"pgc"_s + pagina->objectName().mid(3));
        layout->addWidget(abas, 1);
    }
    const QString acima = pai(caminho);
    // The tab shows the last part only. For "Vendas|Caixa" the parent has 6 characters, so the
    // title starts at position 7, past the "|".
    const QString titulo = caminho.mid(acima.isEmpty() ? 0 : acima.size() + 1);
    // The search for the parent's tab widget stops at direct children, because inner pages may
    // hold tab widgets of their own.
    if (acima.isEmpty())
        pgcPrincipal->addTab(pagina, titulo);
    else
        paginaDe(acima)->findChild<QTabWidget *>(QString(), Qt::FindDirectChildrenOnly)
            ->addTab(pagina, titulo);
    paginas_.insert(caminho, pagina);
    return pagina;
}

// Creates the pages before any control, so that the tabs follow the order of PaginasParametros and
// not that of the catalogue. The three hand-built pages are not entered in paginas_; a catalogue
// parameter placed on one of them would make paginaDe add a second tab with the same title.
void TF_param::montaPaginas()
{
    for (const QString &pagina : PaginasParametros()) {
        if (pagina == u"Sequenciais"_s)
            pgcPrincipal->addTab(montaSequenciais(), pagina);
        else if (pagina == u"Tributos"_s)
            pgcPrincipal->addTab(montaTributos(), pagina);
        else if (pagina == u"Integradores"_s)
            pgcPrincipal->addTab(montaIntegradores(), pagina);
        else
            paginaDe(pagina);
    }
    for (const ParametroSistema &p : CatalogoParametros())
        montaControle(p, paginaDe(p.pagina));
    // Each grid ends with room below its last row.
    for (QWidget *pagina : std::as_const(paginas_)) {
        auto *campos = pagina->findChild<QWidget *>(pagina->objectName() + u"_campos"_s);
        auto *grade = qobject_cast<QGridLayout *>(campos->layout());
        // Must run after the last montaControle: the stretch row counts in rowCount, so a control
        // added later would land below the empty space.
        grade->setRowStretch(grade->rowCount(), 1);
        // A page made of inner pages only shows no empty field area.
        if (grade->count() == 0)
            pagina->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly)->hide();
    }
}

// Adds one parameter to a page made by paginaDe: label in column 0, control in column 1, an extra
// button in column 2. User changes go to mudou under the parameter's key, except for passwords,
// which are kept apart.
void TF_param::montaControle(const ParametroSistema &p, QWidget *pagina)
{
    auto *campos = pagina->findChild<QWidget *>(pagina->objectName() + u"_campos"_s);
    auto *grade = qobject_cast<QGridLayout *>(campos->layout());
    QWidget *dono = campos;
    // The row count serves as the next free row, so the controls of a page stand in catalogue
    // order.
    int linha = grade->rowCount();
    QGridLayout *onde = grade;
    if (!p.grupo.isEmpty()) {
        // The framed group takes one row of the page; its boxes sit side by side.
        auto *grupo = campos->findChild<QGroupBox *>(u"grp_"_s + p.grupo.left(3));
        // A group is known within its page by the first three characters of its title. Parameters
        // whose groups share them go into the same box, which keeps the title of the first one.
        if (!grupo) {
            grupo = new QGroupBox(p.grupo, campos);
            grupo->setObjectName(u"grp_"_s + p.grupo.left(3));
            new QGridLayout(grupo);
            grade->addWidget(grupo, linha, 0, 1, 3);
        }
        dono = grupo;
        // Inside a group everything sits in row 0, and only the check box branch looks for a free
        // column. Labelled controls use columns 0 and 1, so a second one in the same group would
        // cover the first.
        onde = qobject_cast<QGridLayout *>(grupo->layout());
        linha = 0;
    }
    // Appends instead of replacing, because two catalogue entries may show one column and both
    // controls must stay reachable. It holds p by reference and is used only during this call; the
    // signal handlers below outlive it and so copy the key.
    const auto liga = [this, &p](QWidget *w) { controles_[p.chave()].append(w); };
    QLabel *rotulo = nullptr;
    if (p.tipo != TipoParametro::Marca) {
        rotulo = new QLabel(p.numero.isEmpty() ? p.legenda : p.numero + u". "_s + p.legenda, dono);
        rotulo->setObjectName(nomeObjeto(u"lbl"_s, p));
        rotulo->setWordWrap(true);
        onde->addWidget(rotulo, linha, 0);
    }
    switch (p.tipo) {
    case TipoParametro::Escolha:
    case TipoParametro::Consulta: {
        auto *combo = new QComboBox(dono);
        combo->setObjectName(nomeObjeto(u"cbx"_s, p));
        combo->setMinimumContentsLength(18);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        for (const OpcaoParametro &o : p.opcoes)
            combo->addItem(o.texto, o.valor);
        // A lookup gets an empty item ahead of the table's rows, which lets the user leave the
        // parameter without a value.
        if (p.tipo == TipoParametro::Consulta) {
            combo->addItem(QString(), QString());
            preencheConsulta(db_, combo, p.consulta);
        }
        const QString chave = p.chave();
        // The activated signal comes from the user's choice only, so setting the combo's index
        // from code does not call mudou. The same holds for clicked on the check boxes and
        // textEdited on the text fields.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, chave] {
            tarvo::ui::guarded([&] { mudou(chave, combo->currentData(), combo); });
        });
        onde->addWidget(combo, linha, 1);
        liga(combo);
        break;
    }
    case TipoParametro::Marca: {
        auto *marca = new QCheckBox(p.numero.isEmpty() ? p.legenda : p.rotulo(), dono);
        marca->setObjectName(nomeObjeto(u"ckb"_s, p));
        const QString chave = p.chave();
        // The first option is the value stored when checked, the second when unchecked; with
        // options "S" and "N", unchecking passes "N". A missing option yields a default one
        // instead of an index failure.
        const QString sim = p.opcoes.value(0).valor, nao = p.opcoes.value(1).valor;
        connect(marca, &QCheckBox::clicked, this, [this, marca, chave, sim, nao](bool marcado) {
            tarvo::ui::guarded([&] { mudou(chave, marcado ? sim : nao, marca); });
        });
        // Outside a group the box spans the label and control columns. In a group it goes to the
        // column after the last one in use, which sets the boxes side by side.
        if (p.grupo.isEmpty())
            onde->addWidget(marca, linha, 0, 1, 2);
        else
            onde->addWidget(marca, 0, onde->columnCount());
        liga(marca);
        break;
    }
    case TipoParametro::Livre:
    case TipoParametro::Pasta:
    case TipoParametro::Senha: {
        auto *edit = new QLineEdit(dono);
        edit->setObjectName(nomeObjeto(u"edt"_s, p));
        edit->setMinimumWidth(p.tipo == TipoParametro::Livre ? 200 : 260);
        onde->addWidget(edit, linha, 1);
        // A password field is neither passed to liga nor connected to mudou. It is reached through
        // edtSenhas, not controles(), and what is typed stays in the field until it is read from
        // there.
        if (p.tipo == TipoParametro::Senha) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setMaxLength(30);
            edtSenhas.insert(p.chave(), edit);
            auto *remover = new QPushButton(u"Remover senha"_s, dono);
            remover->setObjectName(nomeObjeto(u"btnRemoverSenha_"_s, p));
            const QString chave = p.chave();
            connect(remover, &QPushButton::clicked, this, [this, chave] {
                tarvo::ui::guarded([&] {
                    if (!editando_)
                        return;
                    // Only marks the removal in atual_; nothing is written to the database here.
                    // The key leaves senhasNovas so that the same password is not both replaced
                    // and removed, and the field is emptied so that the placeholder can be seen.
                    atual_.senhasRemovidas.insert(chave);
                    atual_.senhasNovas.remove(chave);
                    edtSenhas.value(chave)->clear();
                    edtSenhas.value(chave)->setPlaceholderText(u"(será removida)"_s);
                });
            });
            btnRemoverSenhas.insert(p.chave(), remover);
            onde->addWidget(remover, linha, 2);
            break;
        }
        // Typing is limited to digits and commas, as in "101,102"; an empty field is also
        // accepted.
        if (p.coluna == u"CSTS_SIMPLES_NAC"_s)
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), edit));
        const QString chave = p.chave();
        connect(edit, &QLineEdit::textEdited, this, [this, edit, chave](const QString &texto) {
            tarvo::ui::guarded([&] { mudou(chave, texto, edit); });
        });
        liga(edit);
        if (p.tipo == TipoParametro::Pasta) {
            auto *pasta = new QPushButton(u"..."_s, dono);
            pasta->setObjectName(nomeObjeto(u"btnPasta_"_s, p));
            connect(pasta, &QPushButton::clicked, this, [this, edit, chave] {
                tarvo::ui::guarded([&] {
                    // The button does nothing outside editing or when no folder chooser was
                    // supplied. An empty answer counts as a cancelled choice and keeps the current
                    // folder.
                    if (!editando_ || !escolhePasta)
                        return;
                    const QString escolhida = escolhePasta();
                    if (escolhida.trimmed().isEmpty())
                        return;
                    // setText does not emit textEdited, so mudou is called by hand; without it the
                    // field would show the new folder while the held value stayed the old one.
                    edit->setText(escolhida);
                    mudou(chave, escolhida, edit);
                });
            });
            onde->addWidget(pasta, linha, 2);
        }
        break;
    }
    }
    // The pointer stays null when no catalogue entry has this column. The button uses column 2,
    // the cell that folder and password parameters fill with their own button.
    if (p.coluna == u"TIPO_BALSEPARAUTOMT"_s) {
        btnConfigurarBalanca = new QPushButton(u"178. Configurar Balança"_s, dono);
        btnConfigurarBalanca->setObjectName(u"btnConfigurarBalanca"_s);
        connect(btnConfigurarBalanca, &QPushButton::clicked, this,
                [this] { tarvo::ui::guarded([this] { btnConfigurarBalancaClick(); }); });
        onde->addWidget(btnConfigurarBalanca, linha, 2);
    }
    // Both buttons share one grid cell through a nested layout. As above, their pointers are set
    // only when the catalogue has this column.
    if (p.coluna == u"MSG_INST_CAIXA_DESC_TOTAL"_s) {
        btnRestaurarMensagem = new QPushButton(u"Restaurar mensagem padrão"_s, dono);
        btnRestaurarMensagem->setObjectName(u"btnRestaurarMensagem"_s);
        connect(btnRestaurarMensagem, &QPushButton::clicked, this,
                [this] { tarvo::ui::guarded([this] { btnRestaurarMensagemClick(); }); });
        auto *botoes = new QHBoxLayout;
        botoes->addWidget(btnRestaurarMensagem);
        btnAjudaMensagem = new QPushButton(u"?"_s, dono);
        btnAjudaMensagem->setObjectName(u"btnAjudaMensagem"_s);
        btnAjudaMensagem->setToolTip(u"Ajuda"_s);
        connect(btnAjudaMensagem, &QPushButton::clicked, this,
                [this] { tarvo::ui::guarded([this] { btnAjudaMensagemClick(); }); });
        botoes->addWidget(btnAjudaMensagem);
        onde->addLayout(botoes, linha, 2);
    }
}

// Builds one digits-only field per counter. Their edits are not connected to anything here, so a
// typed number stays in the field, reachable through edtContadores by counter.
QWidget *TF_param::montaSequenciais()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"tbsSequenciais"_s);
    auto *layout = new QVBoxLayout(pagina);
    auto *aviso = new QLabel(u"Atenção!\nPara alteração nesta guia é necessário que todos os"
                             " usuários finalizem o sistema"_s,
                             pagina);
    aviso->setObjectName(u"lblAvisoSequenciais"_s);
    layout->addWidget(aviso);
    auto *grade = new QGridLayout;
    int linha = 0;
    for (const DefinicaoContador &d : ContadoresSistema()) {
        auto *edit = new QLineEdit(pagina);
        edit->setObjectName(u"edtContador%1"_s.arg(linha));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
        edit->setMinimumWidth(140);
        grade->addWidget(new QLabel(d.rotulo, pagina), linha, 0);
        grade->addWidget(edit, linha, 1);
        edtContadores.insert(d.contador, edit);
        ++linha;
    }
    // Column 2 holds no widget and takes the spare width, which keeps labels and fields together
    // at the left.
    grade->setColumnStretch(2, 1);
    layout->addLayout(grade);
    btnHabilitarAlteracao = new QPushButton(u"Habilitar Alteração"_s, pagina);
    btnHabilitarAlteracao->setObjectName(u"btnHabilitarAlteracao"_s);
    connect(btnHabilitarAlteracao, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnHabilitarAlteracaoClick(); }); });
    auto *botao = new QHBoxLayout;
    botao->addWidget(btnHabilitarAlteracao);
    botao->addStretch();
    layout->addLayout(botao);
    layout->addStretch();
    return pagina;
}

// Builds the grid with no rows, plus its two buttons; no cell signal is connected here, so an edit
// in the grid does not reach atual_ by itself.
QWidget *TF_param::montaTributos()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"tbsTributos"_s);
    auto *layout = new QVBoxLayout(pagina);
    auto *grupo =
        new QGroupBox(u"530.Percentual de Partilha de ICMS - Emenda Constitucional 87/15"_s, pagina);
    auto *lg = new QVBoxLayout(grupo);
    grdPartilha = new QTableWidget(0, 2, grupo);
    grdPartilha->setObjectName(u"grdPartilha"_s);
    grdPartilha->setHorizontalHeaderLabels({u"Ano"_s, u"Percentual"_s});
    grdPartilha->horizontalHeader()->setStretchLastSection(true);
    lg->addWidget(grdPartilha);
    auto *botoes = new QHBoxLayout;
    btnAdicionarPartilha = new QPushButton(u"Adicionar"_s, grupo);
    btnAdicionarPartilha->setObjectName(u"btnAdicionarPartilha"_s);
    btnRemoverPartilha = new QPushButton(u"Remover"_s, grupo);
    btnRemoverPartilha->setObjectName(u"btnRemoverPartilha"_s);
    connect(btnAdicionarPartilha, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnAdicionarPartilhaClick(); }); });
    connect(btnRemoverPartilha, &QPushButton::clicked, this,
            [this] { tarvo::ui::guarded([this] { btnRemoverPartilhaClick(); }); });
    botoes->addWidget(btnAdicionarPartilha);
    botoes->addWidget(btnRemoverPartilha);
    botoes->addStretch();
    lg->addLayout(botoes);
    layout->addWidget(grupo, 1);
    return pagina;
}

// Fills the combo with the company's order origins and leaves both grids empty until one is
// chosen, when escolheIntegrador receives its code.
QWidget *TF_param::montaIntegradores()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(u"tbsIntegradores"_s);
    auto *layout = new QVBoxLayout(pagina);
    auto *escolha = new QHBoxLayout;
    escolha->addWidget(new QLabel(u"Integrador:"_s, pagina));
    cbxIntegrador = new QComboBox(pagina);
    cbxIntegrador->setObjectName(u"cbxIntegrador"_s);
    cbxIntegrador->setMinimumContentsLength(30);
    const db::TableDef *origens = db::findTable(u"WEB_PEDIDO_ORIGEM"_s);
    // Without this table in the schema the query is skipped and the combo stays empty.
    if (origens) {
        QSqlQuery q = db_.exec(u"SELECT COD_ORIGEM, DESCRICAO_ORIGEM FROM WEB_PEDIDO_ORIGEM WHERE"
                               " COD_EMP = ? ORDER BY DESCRICAO_ORIGEM"_s,
                               {db::currentCompany()});
        while (q.next())
            cbxIntegrador->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    }
    // QComboBox selects the first item added to it, so the selection is cleared; otherwise an
    // integrator would look chosen above empty grids.
    cbxIntegrador->setCurrentIndex(-1);
    connect(cbxIntegrador, qOverload<int>(&QComboBox::activated), this, [this] {
        tarvo::ui::guarded([this] { escolheIntegrador(cbxIntegrador->currentData().toInt()); });
    });
    escolha->addWidget(cbxIntegrador);
    escolha->addStretch();
    layout->addLayout(escolha);
    grdIntegradores = new QTableWidget(0, 4, pagina);
    grdIntegradores->setObjectName(u"grdIntegradores"_s);
    grdIntegradores->setHorizontalHeaderLabels(
        // The branch column is titled "Filial", not with its column name.
        {u"Filial"_s, u"Nome Parametro"_s, u"Vl Param"_s, u"Descrição parametro"_s});
    grdIntegradores->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdIntegradores, 2);
    lblListasIntegrador = new QLabel(u"Listas de preço por unidade:"_s, pagina);
    lblListasIntegrador->setObjectName(u"lblListasIntegrador"_s);
    layout->addWidget(lblListasIntegrador);
    grdListasIntegrador = new QTableWidget(0, 3, pagina);
    grdListasIntegrador->setObjectName(u"grdListasIntegrador"_s);
    grdListasIntegrador->setHorizontalHeaderLabels(
        {u"Cód. Unid"_s, u"Unidade"_s, u"Lista Preço"_s});
    grdListasIntegrador->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdListasIntegrador, 1);
    // An edited value goes back to its row (the other cells are the rows' own data).
    connect(grdIntegradores, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // The item carries the index of its entry in atual_.integradores, since the grid row need
        // not match it. Whoever fills the grid must set this role: an item without it reads as 0,
        // the first entry. itemChanged also fires when code fills cells, so mostrandoIntegradores_
        // must be true during filling.
        const int i = item->data(Qt::UserRole).toInt();
        if (!mostrandoIntegradores_ && item->column() == 2 && i < atual_.integradores.size())
            atual_.integradores[i].valor = item->text().trimmed();
    });
    connect(grdListasIntegrador, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Works as in the grid above, but the index points into atual_.listasIntegradores, and
        // only the price list column is copied back.
        const int i = item->data(Qt::UserRole).toInt();
        if (!mostrandoIntegradores_ && item->column() == 2 &&
            i < atual_.listasIntegradores.size())
            atual_.listasIntegradores[i].listaPreco = item->text().trimmed();
    });
    return pagina;
}

} // namespace tarvo::admin::ui
