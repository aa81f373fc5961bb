/*
 * Edits the bar-code settings of the current company, one LG_CODEBAR_PARAM row per branch, on a
 * tabbed detail page. The mont* methods build the tabs and tie most editors to the dataset through
 * one DatasetEditorBinder, while the two tare grids and the two passwords stay outside it and are
 * loaded, cleared and read by hand. Saving does not post the dataset: the values are gathered into
 * one request for the catalogue rules, the pending record is then cancelled and the list is read
 * again. The edit state therefore lives in two places, the dataset with its binder and
 * editandoTaras, and each action has to move both.
 */
#include "barcode/ui/frm_param_codebar.h"

#include "barcode/codebar_menu.h"
#include "catalogue/parametros_codebar.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "stock/ui/f_cons_forn.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The row's columns the window edits and hands to the rules (not the key, the audit columns
// nor the passwords, which the rules write themselves).
const QStringList &colunasEditadas()
{
    // Built once, on the first call. The keys of the defaults map come first, so a new setting
    // with a default is selected, prefilled and saved without being named here; a setting without
    // a default has to be added to the names below.
    static const QStringList lista = [] {
        QStringList l = catalogue::PadroesParametrosCodeBar().keys();
        l << u"OBRIGA_NF_SERIE_CONFERENCIA"_s << u"VR_DESCARGA_PAL_TON"_s
          << u"VR_DESCARGA_BAT_TON"_s << u"VR_DESCARGA_DIV"_s << u"QTD_CONF_UNID"_s
          << u"MODELO_ETIQUETA"_s << u"MOV_EST_FISCFISIC"_s << u"TIPO_IMP_PED"_s
          << u"ETIP_PADR_PADR_ENCX"_s << u"COD_FORN"_s << u"NUMERO_REGISTRO_SIF"_s
          << u"SEQUENCIA_PROCESSADORES"_s;
        return l;
    }();
    return lista;
}

// The object name is the prefix plus the column, as in "ckbGERA_UA", so renaming a column also
// renames its widget.
QCheckBox *marca(QWidget *pai, ui::DatasetEditorBinder *binder, const QString &texto,
                 const QString &campo)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(u"ckb"_s + campo);
    binder->bindCheck(c, campo);
    return c;
}

// Each item carries the stored value as its data, apart from the text shown: "02-Fiscal" carries 1
// for MOV_EST_FISCFISIC. Texts can be reworded freely, but changing a value changes what the rows
// already saved mean.
QComboBox *lista(QWidget *pai, ui::DatasetEditorBinder *binder, const QString &campo,
                 const QList<QPair<QString, QVariant>> &itens)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(u"cbb"_s + campo);
    for (const auto &[texto, valor] : itens)
        c->addItem(texto, valor);
    binder->bindCombo(c, campo);
    return c;
}

// A titled group of radio buttons for one column. The buttons are collected with their values
// first and bound together, because the column has a single value for the whole group; the button
// for value 1 of CONF_LOTE_SIT_PED is named "rdbCONF_LOTE_SIT_PED_1".
QGroupBox *opcoes(QWidget *pai, ui::DatasetEditorBinder *binder, const QString &titulo,
                  const QString &campo, const QList<QPair<QString, QVariant>> &itens)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(g);
    QList<QPair<QRadioButton *, QVariant>> botoes;
    for (const auto &[texto, valor] : itens) {
        auto *r = new QRadioButton(texto, g);
        r->setObjectName(u"rdb"_s + campo + u'_' + valor.toString());
        l->addWidget(r);
        botoes.append({r, valor});
    }
    l->addStretch();
    binder->bindRadios(botoes, campo);
    return g;
}

QLineEdit *somenteLeitura(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

// Shows who wrote the row and when. Both editors are read-only and bound for display, since the
// audit columns are written by the rules and are not among the values a save hands over.
QGroupBox *carimbo(QWidget *pai, ui::DatasetEditorBinder *binder, const QString &titulo,
                   const QString &usuario, const QString &data)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QGridLayout(g);
    QLineEdit *u = somenteLeitura(g, u"dbe"_s + usuario);
    QLineEdit *d = somenteLeitura(g, u"dbe"_s + data);
    l->addWidget(new QLabel(u"Usuário"_s, g), 0, 0);
    l->addWidget(u, 0, 1);
    l->addWidget(new QLabel(u"Data/Hora"_s, g), 1, 0);
    l->addWidget(d, 1, 1);
    binder->bindDisplay(u, usuario);
    binder->bindDisplay(d, data);
    return g;
}

// Tabs appear in the order of these calls, so the order of the mont* calls in the constructor is
// the order the user sees.
QWidget *pagina(QTabWidget *abas, const QString &titulo, const QString &nome)
{
    auto *p = new QWidget(abas);
    p->setObjectName(nome);
    abas->addTab(p, titulo);
    return p;
}

// A password editor is not bound to any column: it starts empty and read-only, editandoTaras opens
// it, and the save reads its text directly. What is stored is thus never loaded into the window.
QLineEdit *senha(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(30);
    e->setReadOnly(true);
    return e;
}

// Reads a tare grid back into the list given to the rules. Names are trimmed and a missing weight
// cell counts as 0, so rows named "A", blank and "B" give two entries, in grid order.
QList<catalogue::TaraCodeBar> taras(const QTableWidget *grade)
{
    QList<catalogue::TaraCodeBar> lista;
    for (int r = 0; r < grade->rowCount(); ++r) {
        const QTableWidgetItem *nome = grade->item(r, 0);
        const QTableWidgetItem *peso = grade->item(r, 1);
        // A row left without its name was still being typed.
        if (!nome || nome->text().trimmed().isEmpty())
            continue;
        lista.append({nome->text().trimmed(), peso ? TextoParaValor(peso->text()) : 0.0});
    }
    return lista;
}

// The weight is kept in the grid as text only, formatted with 3 decimals, and taras turns that
// text back into a number. Text and parser must therefore keep agreeing on the number format.
void acrescentaLinha(QTableWidget *grade, const QString &nome, double peso)
{
    const int r = grade->rowCount();
    grade->insertRow(r);
    grade->setItem(r, 0, new QTableWidgetItem(nome));
    auto *p = new QTableWidgetItem(formatFloat(peso, 3));
    p->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade->setItem(r, 1, p);
}

} // namespace

TfrmParamCodeBar::TfrmParamCodeBar(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmParamCodeBar"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be created with new and a pointer to it
    // must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaCodeBar(), 1, 2);
    edtUniqueTable->setText(u"LG_CODEBAR_PARAM"_s);
    dados_.setUpdateTable(u"LG_CODEBAR_PARAM"_s);
    setDataset(&dados_);
    // There is nothing to search for: abreLista loads all the company's rows at once.
    pnlPesquisa->hide();

    auto *layout = new QVBoxLayout(tbsDetalhe);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcDetalhe = new QTabWidget(tbsDetalhe);
    pgcDetalhe->setObjectName(u"pgcDetalhe"_s);
    layout->addWidget(pgcDetalhe);
    // The binder has to exist before the mont* calls, which register their editors with it, and
    // those calls must come before editandoTaras, which touches widgets from three of the tabs.
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    montaRegistro();
    montaExpedicao();
    montaWms();
    montaEtiquetas();
    montaPcp();
    montaColetor();
    montaEstoquePcp();
    editandoTaras(false);
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this,
            [this](const QString &campo) { campoEditado(campo); });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        // The grids follow the current row when the detail tab is opened. During an edit they are
        // left alone, because reading them again from the database would throw away the rows typed
        // since the edit began.
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !binder_->editing() && dados_.Active() &&
            !dados_.IsEmpty())
            carregaTaras(dados_.FieldByName(u"COD_DIV"_s).AsInteger());
        atualizaMovEst();
    });
    abreLista();
    // Held as a callable so that btnPesqFornClick does not depend on the search window itself. It
    // offers the current company's suppliers and, when the query is closed or has no rows, returns
    // false and leaves both arguments as they were.
    escolheFornecedor = [this](int &codigo, QString &fantasia) {
        db::Dataset fornecedores(*dados_.database());
        fornecedores.setSql(u"SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL FROM TFORNECEDOR WHERE"
                            " COD_EMP = ? ORDER BY FANTASIA"_s);
        fornecedores.setParams({db::currentCompany()});
        stock::TF_consForn consulta(fornecedores, this);
        consulta.exec();
        if (!fornecedores.Active() || fornecedores.IsEmpty())
            return false;
        codigo = fornecedores.FieldByName(u"COD_FORN"_s).AsInteger();
        fantasia = fornecedores.FieldByName(u"FANTASIA"_s).AsString().trimmed();
        return true;
    };

    // The inherited actions are pointed at this class's handlers. New, alter and cancel run the
    // base version first and then add the grids and passwords; save and delete go through the
    // catalogue rules instead.
    rebindAction(actNovo, &TfrmParamCodeBar::actNovoExecute);
    rebindAction(actAlterar, &TfrmParamCodeBar::actAlterarExecute);
    rebindAction(actSalvar, &TfrmParamCodeBar::actSalvarExecute);
    rebindAction(actCancelar, &TfrmParamCodeBar::actCancelarExecute);
    rebindAction(actExcluir, &TfrmParamCodeBar::actExcluirExecute);
}

TfrmParamCodeBar::~TfrmParamCodeBar()
{
    // dados_ is a member, so it is destroyed before the base class part of the window. Detaching
    // it here keeps the base from holding a pointer to a dataset that is already gone.
    setDataset(nullptr);
}

QString TfrmParamCodeBar::Caption()
{
    return u":: Parâmetros - ZodeZev ::"_s;
}

// Builds one tare group, used for both pallets and forklifts, and gives the new grid and buttons
// back through the reference parameters. tbsRegistro must already exist, as it is the parent. The
// last argument completes the object names: "Pallet" gives grdPallet, btnNovoPallet and
// btnExcluiPallet.
QGroupBox *TfrmParamCodeBar::montaTaras(const QString &titulo, const QString &colunaNome,
                                        QTableWidget *&grade, QPushButton *&novo,
                                        QPushButton *&exclui, const QString &nome)
{
    auto *g = new QGroupBox(titulo, tbsRegistro);
    auto *l = new QGridLayout(g);
    grade = new QTableWidget(0, 2, g);
    grade->setObjectName(u"grd"_s + nome);
    grade->setHorizontalHeaderLabels({colunaNome, u"Peso(KG)"_s});
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setColumnWidth(0, 160);
    grade->verticalHeader()->hide();
    grade->setMinimumHeight(110);
    novo = new QPushButton(u"Novo"_s, g);
    novo->setObjectName(u"btnNovo"_s + nome);
    exclui = new QPushButton(u"Excluir"_s, g);
    exclui->setObjectName(u"btnExclui"_s + nome);
    // The grid spans three rows and the third takes the spare height, which keeps the two buttons
    // together at the top.
    l->addWidget(grade, 0, 0, 3, 1);
    l->addWidget(novo, 0, 1);
    l->addWidget(exclui, 1, 1);
    l->setRowStretch(2, 1);
    return g;
}

void TfrmParamCodeBar::montaRegistro()
{
    tbsRegistro = pagina(pgcDetalhe, u"...&Registro..."_s, u"tbsRegistro"_s);
    auto *l = new QGridLayout(tbsRegistro);
    cbbFilial = new QComboBox(tbsRegistro);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    // Only the current company's branches are offered. The item data is the branch number as an
    // integer, so the entry "3 - Name" stores 3 in COD_DIV.
    QSqlQuery q = dados_.database()->exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE"
                                          " COD_EMP = ? ORDER BY COD_DIV"_s,
                                          {db::currentCompany()});
    while (q.next())
        cbbFilial->addItem(q.value(0).toString() + u" - "_s + q.value(1).toString().trimmed(),
                           q.value(0).toInt());
    binder_->bindCombo(cbbFilial, u"COD_DIV"_s);
    l->addWidget(new QLabel(u"Filial"_s, tbsRegistro), 0, 0);
    l->addWidget(cbbFilial, 0, 1);
    l->addWidget(marca(tbsRegistro, binder_,
                       u"Exige preenchimento do pedido de compra para criação do lote."_s,
                       u"EXIGE_PED_COMPRA"_s),
                 1, 0, 1, 3);
    l->addWidget(marca(tbsRegistro, binder_, u"Exige número de nota e serie na conferência"_s,
                       u"OBRIGA_NF_SERIE_CONFERENCIA"_s),
                 2, 0, 1, 3);
    // Stored only: the group stays hidden, as the unloading prices are not used yet.
    auto *descarga = new QGroupBox(u"Valor de Descarga (p/ Tonelada)"_s, tbsRegistro);
    auto *ld = new QGridLayout(descarga);
    int coluna = 0;
    // The column counter moves twice per price, putting the labels in columns 0, 2 and 4 and their
    // editors in 1, 3 and 5.
    for (const auto &[rotulo, campo] : {std::pair{u"Paletizado"_s, u"VR_DESCARGA_PAL_TON"_s},
                                        std::pair{u"Batido"_s, u"VR_DESCARGA_BAT_TON"_s},
                                        std::pair{u"Diverso"_s, u"VR_DESCARGA_DIV"_s}}) {
        auto *e = new QLineEdit(descarga);
        e->setObjectName(u"dbe"_s + campo);
        binder_->bindNumber(e, campo, 2);
        ld->addWidget(new QLabel(rotulo, descarga), 0, coluna++);
        ld->addWidget(e, 0, coluna++);
    }
    descarga->hide();
    l->addWidget(descarga, 3, 0, 1, 3);
    l->addWidget(opcoes(tbsRegistro, binder_,
                        u"Conferência Carregamento - Pedidos em Aberto: Tipo de exibição dos"
                        " produtos"_s,
                        u"TIPO_EXIB_CONF_PEDIDOS_ABERTO"_s,
                        {{u"Todos"_s, 0}, {u"Somente balança"_s, 1}}),
                 4, 0, 1, 3);
    l->addWidget(
        montaTaras(u"Pallets"_s, u"Tipo"_s, grdPallet, btnNovoPallet, btnExcluiPallet, u"Pallet"_s),
        5, 0, 1, 2);
    l->addWidget(montaTaras(u"Paleteiras/Empilhadeiras"_s, u"Descrição"_s, grdEmpilhadeira,
                            btnNovaEmpilhadeira, btnExcluiEmpilhadeira, u"Empilhadeira"_s),
                 5, 2);
    // montaTaras has just named this button btnNovoEmpilhadeira; the name is replaced to match the
    // member.
    btnNovaEmpilhadeira->setObjectName(u"btnNovaEmpilhadeira"_s);
    l->addWidget(carimbo(tbsRegistro, binder_, u"Cadastro"_s, u"USUARIO_CAD"_s, u"DT_HR_CAD"_s), 6,
                 0, 1, 2);
    l->addWidget(carimbo(tbsRegistro, binder_, u"Alteração"_s, u"USUARIO_ALT"_s, u"DT_HR_ALT"_s), 6,
                 2);
    l->setColumnStretch(2, 1);
    l->setRowStretch(7, 1);
    connect(btnNovoPallet, &QPushButton::clicked, this, [this] { btnNovoPalletClick(); });
    connect(btnExcluiPallet, &QPushButton::clicked, this, [this] { btnExcluiPalletClick(); });
    connect(btnNovaEmpilhadeira, &QPushButton::clicked, this,
            [this] { btnNovaEmpilhadeiraClick(); });
    connect(btnExcluiEmpilhadeira, &QPushButton::clicked, this,
            [this] { btnExcluiEmpilhadeiraClick(); });
}

// The check boxes here are bound to the row, but the two passwords are not. They reach the rules
// as separate fields of the save request, and a refusal of the clearing password brings the user
// back to this tab.
void TfrmParamCodeBar::montaExpedicao()
{
    tbsExpedicao = pagina(pgcDetalhe, u"...&Expedição..."_s, u"tbsExpedicao"_s);
    auto *l = new QGridLayout(tbsExpedicao);
    edtSenhaLibItemConfLote = senha(tbsExpedicao, u"edtSenhaLibItemConfLote"_s);
    l->addWidget(
        new QLabel(u"Senha Liberação de Item - Conferência Produto X Lote"_s, tbsExpedicao), 0, 0);
    l->addWidget(edtSenhaLibItemConfLote, 0, 1);
    l->addWidget(marca(tbsExpedicao, binder_,
                       u"Obrigatório faturamento pela rotina de Separação Automatizada"_s,
                       u"OBG_FAT_SEPAUT"_s),
                 1, 0, 1, 3);
    ckbExigeSenhaLimpar =
        marca(tbsExpedicao, binder_,
              u"Exige senha para limpar peso (F12) na Conferência Peso Produto x Pedido"_s,
              u"EXIGE_SENHA_LIMPAR_PROD_PED"_s);
    l->addWidget(ckbExigeSenhaLimpar, 2, 0, 1, 3);
    edtSenhaLimparProdPed = senha(tbsExpedicao, u"edtSenhaLimparProdPed"_s);
    l->addWidget(new QLabel(u"Senha"_s, tbsExpedicao), 3, 0, Qt::AlignRight);
    l->addWidget(edtSenhaLimparProdPed, 3, 1);
    l->setColumnStretch(2, 1);
    l->setRowStretch(4, 1);
}

void TfrmParamCodeBar::montaWms()
{
    tbsWms = pagina(pgcDetalhe, u"...&WMS..."_s, u"tbsWms"_s);
    auto *l = new QGridLayout(tbsWms);
    l->addWidget(
        marca(tbsWms, binder_, u"Detalhamento de conferência\ndo item gera U.A"_s, u"GERA_UA"_s), 0,
        0);
    auto *balanca = new QGroupBox(u"Emissão da Etiqueta: Integração - Balança"_s, tbsWms);
    auto *lb = new QVBoxLayout(balanca);
    // QTD_CONF_UNID stores a letter: "U" counts the scale's weight in both the quantity and the
    // gross weight, "P" in the gross weight only.
    lb->addWidget(
        opcoes(balanca, binder_, u"Consideração do Peso"_s, u"QTD_CONF_UNID"_s,
               {{u"Na Quantidade e Peso Bruto"_s, u"U"_s}, {u"Apenas no Peso Bruto"_s, u"P"_s}}));
    lb->addWidget(new QLabel(u"* Quantidade será considerada pelo fator do P.E"_s, balanca));
    l->addWidget(balanca, 1, 0);
    l->setColumnStretch(1, 1);
    l->setRowStretch(2, 1);
}

void TfrmParamCodeBar::montaEtiquetas()
{
    tbsEtiquetas = pagina(pgcDetalhe, u"...&Etiquetas..."_s, u"tbsEtiquetas"_s);
    auto *l = new QGridLayout(tbsEtiquetas);
    QWidget *p = tbsEtiquetas;
    l->addWidget(new QLabel(u"Tipo Impressão (Etiqueta UF)"_s, p), 0, 0);
    l->addWidget(lista(p, binder_, u"MODELO_ETIQUETA"_s,
                       {{u"01-Modelo Resumido"_s, u"01"_s},
                        {u"02-Modelo Resumido 2"_s, u"02"_s},
                        {u"03-Modelo 03 (8 X 6,5)"_s, u"03"_s},
                        {u"04-Modelo personalizado"_s, u"04"_s},
                        {u"05-Modelo GS1-128"_s, u"05"_s}}),
                 0, 1);
    l->addWidget(new QLabel(u"Considera Estoque"_s, p), 1, 0);
    cbbConsideraEst =
        lista(p, binder_, u"CONSIDERA_EST"_s, {{u"Sim"_s, u"S"_s}, {u"Não"_s, u"N"_s}});
    l->addWidget(cbbConsideraEst, 1, 1);
    // The label is kept as a member because atualizaMovEst hides it together with its combo.
    lblMovEst = new QLabel(u"Movimenta Estoque"_s, p);
    l->addWidget(lblMovEst, 2, 0);
    cbbMovEst = lista(p, binder_, u"MOV_EST_FISCFISIC"_s,
                      {{u"01-Fisico"_s, 0}, {u"02-Fiscal"_s, 1}, {u"03-Ambos"_s, 2}});
    l->addWidget(cbbMovEst, 2, 1);
    l->addWidget(new QLabel(u"Imp.Ped.Venda"_s, p), 3, 0);
    l->addWidget(lista(p, binder_, u"TIPO_IMP_PED"_s,
                       {{u"0-Sem destaque"_s, 0},
                        {u"1-Indentificador Etiqueta(Sintético)"_s, 1},
                        {u"2-Indentificador Etiqueta(Analítico)"_s, 2},
                        {u"3-Sem destaque - meia página"_s, 3}}),
                 3, 1);
    l->addWidget(opcoes(p, binder_, u"Classificação e Manipulação de Produtos e Etiquetas"_s,
                        u"MANIPULACAO_PROD_ETIQUETA"_s,
                        {{u"Produto"_s, 0}, {u"Produto e Etiqueta"_s, 1}}),
                 4, 0, 1, 2);
    l->addWidget(
        marca(p, binder_, u"Obrigatório informar\nlote do fornecedor"_s, u"OBG_LOTE_FORN_ETIQ"_s),
        0, 2);
    l->addWidget(marca(p, binder_,
                       u"Obrigatório impressão das etiquetas\nUF para impressão das etiquetas UA"_s,
                       u"OBG_VINC_IMP_UA_UF"_s),
                 1, 2);
    l->addWidget(marca(p, binder_, u"Obrigatório Informar\nFornecedor no Lote Codebar"_s,
                       u"OBG_VINC_FORN_LOTECB"_s),
                 2, 2);
    l->addWidget(marca(p, binder_,
                       u"Calcula Data de Validade\npelo tempo de Vida do Produto\n(somente "
                       "Etiqueta Custom. Fabricante)"_s,
                       u"DT_VALID_TMP_VIDA_PROD"_s),
                 3, 2, 2, 1);
    l->addWidget(marca(p, binder_,
                       u"Etiqueta UA - Realiza Validação de Percentual de Tolerânica (baseado no"
                       " PE do produto)"_s,
                       u"ETIQ_UA_VALIDA_PERC_TOLERANCIA"_s),
                 5, 0, 1, 3);
    auto *padrao = new QGroupBox(u"Etiqueta - Emissão Padrão"_s, p);
    auto *lp = new QVBoxLayout(padrao);
    lp->addWidget(marca(padrao, binder_,
                        u"Preenchimento automático pelo fator\nreferente o Padrão de "
                        "Encaixotamento"_s,
                        u"ETIP_PADR_PADR_ENCX"_s));
    l->addWidget(padrao, 6, 0, 1, 2);
    l->setColumnStretch(3, 1);
    l->setRowStretch(7, 1);
    // Qt emits activated only when the user picks an item, not when the combo is set from code.
    // That is why actNovoExecute and the tab change call atualizaMovEst themselves.
    connect(cbbConsideraEst, &QComboBox::activated, this, [this] { atualizaMovEst(); });
}

void TfrmParamCodeBar::montaPcp()
{
    tbsPcp = pagina(pgcDetalhe, u"...&PCP..."_s, u"tbsPcp"_s);
    auto *l = new QGridLayout(tbsPcp);
    QWidget *p = tbsPcp;
    dbeCodForn = new QLineEdit(p);
    dbeCodForn->setObjectName(u"dbeCodForn"_s);
    dbeCodForn->setMaximumWidth(90);
    // The code can be typed here or chosen with the button beside it. Typing alone does not look
    // the name up; btnPesqFornClick does that.
    binder_->bindNumber(dbeCodForn, u"COD_FORN"_s, 0);
    btnPesqForn = new QPushButton(u"..."_s, p);
    btnPesqForn->setObjectName(u"btnPesqForn"_s);
    btnPesqForn->setToolTip(u"Pesquisar fornecedor"_s);
    dbeFantasia = somenteLeitura(p, u"dbeFantasia"_s);
    dbeFantasia->setMinimumWidth(260);
    // FANTASIA is not edited here: it is the supplier name that the subselect in abreLista adds to
    // each row.
    binder_->bindDisplay(dbeFantasia, u"FANTASIA"_s);
    l->addWidget(new QLabel(u"Fornecedor ZodeZev / PCP"_s, p), 0, 0);
    auto *linha = new QHBoxLayout;
    linha->addWidget(dbeCodForn);
    linha->addWidget(btnPesqForn);
    linha->addWidget(dbeFantasia, 1);
    l->addLayout(linha, 0, 1, 1, 2);
    auto *gs1 = new QGroupBox(u"Impressão Etiqueta GS1-128"_s, p);
    auto *lg = new QGridLayout(gs1);
    auto *sif = new QLineEdit(gs1);
    sif->setObjectName(u"dbeNumeroRegistroSif"_s);
    sif->setMaxLength(27);
    binder_->bindText(sif, u"NUMERO_REGISTRO_SIF"_s);
    lg->addWidget(new QLabel(u"Número de registro no SIF (sem código ISO do país)"_s, gs1), 0, 0);
    lg->addWidget(sif, 0, 1, 1, 2);
    QList<QPair<QString, QVariant>> processadores{{u"0 - Matadouro"_s, 0},
                                                  {u"1 - Local da primeira desossa"_s, 1}};
    const char16_t *ordinais[] = {u"Segundo", u"Terceiro", u"Quarto", u"Quinto",
                                  u"Sexto",   u"Sétimo",   u"Oitavo", u"Nono"};
    // The first two entries are written out above and the rest are generated. The ordinals start
    // at "Segundo", so n = 2 reads index 0 and n = 9 reads index 7, the last one; extending the
    // loop needs a new ordinal as well.
    for (int n = 2; n <= 9; ++n)
        processadores.append(
            {u"%1 - %2 local de processamento"_s.arg(n).arg(QString::fromUtf16(ordinais[n - 2])),
             n});
    lg->addWidget(new QLabel(u"Sequência dos processadores - IA 703(s)"_s, gs1), 1, 0);
    lg->addWidget(lista(gs1, binder_, u"SEQUENCIA_PROCESSADORES"_s, processadores), 1, 1);
    btnAjudaSeqProc = new QPushButton(u"?"_s, gs1);
    btnAjudaSeqProc->setObjectName(u"btnAjudaSeqProc"_s);
    lg->addWidget(btnAjudaSeqProc, 1, 2);
    l->addWidget(gs1, 1, 0, 1, 3);
    l->setColumnStretch(3, 1);
    l->setRowStretch(2, 1);
    connect(btnPesqForn, &QPushButton::clicked, this, [this] { btnPesqFornClick(); });
    connect(btnAjudaSeqProc, &QPushButton::clicked, this, [this] { btnAjudaSeqProcClick(); });
}

void TfrmParamCodeBar::montaColetor()
{
    tbsColetor = pagina(pgcDetalhe, u"...&Coletor..."_s, u"tbsColetor"_s);
    auto *l = new QGridLayout(tbsColetor);
    QWidget *p = tbsColetor;
    l->addWidget(opcoes(p, binder_, u"Conferência - Por Lote: Situação do Pedido"_s,
                        u"CONF_LOTE_SIT_PED"_s, {{u"Abertos"_s, 0}, {u"Finalizados"_s, 1}}),
                 0, 0, 1, 2);
    auto *pedido = new QGroupBox(u"Conferência - Por pedido"_s, p);
    auto *lpd = new QVBoxLayout(pedido);
    lpd->addWidget(marca(pedido, binder_, u"Habilita digitação de quantidade na conferência"_s,
                         u"HAB_DIGITA_QTD_CONF"_s));
    l->addWidget(pedido, 1, 0, 1, 2);
    auto *coletor = new QGroupBox(u"Conferência - Obrigação do uso do coletor"_s, p);
    auto *lc = new QGridLayout(coletor);
    lc->addWidget(marca(coletor, binder_, u"Obriga o uso do coletor de dados na conferência"_s,
                        u"COLET_OBRIGA_USO_COLETOR"_s),
                  0, 0, 1, 2);
    auto *tempo = new QLineEdit(coletor);
    tempo->setObjectName(u"dbeColetTempoDigitacao"_s);
    tempo->setMaximumWidth(90);
    // Bound with 0 decimals, since the time is given in whole milliseconds.
    binder_->bindNumber(tempo, u"COLET_TEMPO_DIGITACAO"_s, 0);
    lc->addWidget(new QLabel(u"Tempo para digitação (em ms)"_s, coletor), 1, 0);
    lc->addWidget(tempo, 1, 1);
    l->addWidget(coletor, 2, 0, 1, 2);
    l->addWidget(marca(p, binder_, u"Exibe código de barras em tela"_s, u"EXIBE_CODBARRA_TELA"_s),
                 3, 0);
    l->setColumnStretch(2, 1);
    l->setRowStretch(4, 1);
}

void TfrmParamCodeBar::montaEstoquePcp()
{
    tbsEstoquePcp = pagina(pgcDetalhe, u"...Estoque PCP..."_s, u"tbsEstoquePcp"_s);
    auto *l = new QGridLayout(tbsEstoquePcp);
    auto *g = new QGroupBox(u"Movimentação Estoque - PCP"_s, tbsEstoquePcp);
    auto *lg = new QGridLayout(g);
    // This check box and the next are a pair: campoEditado copies a change in either one to the
    // other, so they cannot be set apart from this window.
    ckbMovEstQtdPcp = marca(g, binder_,
                            u"Após emissão de etiqueta ZodeZev\nalimentar quantidade no "
                            "Apontamento"_s,
                            u"MOVEST_QTD_PCP"_s);
    ckbMovEstInsumoPcp = marca(g, binder_, u"Movimenta estoque dos insumos na\nOrdem de Produção"_s,
                               u"MOVEST_INSUMO_PCP"_s);
    lg->addWidget(ckbMovEstQtdPcp, 0, 0);
    lg->addWidget(ckbMovEstInsumoPcp, 0, 1);
    lg->addWidget(
        marca(g, binder_, u"Movimenta estoque da perda no\nApontamento"_s, u"MOVEST_PERDAS_PCP"_s),
        1, 0);
    lg->addWidget(
        marca(g, binder_, u"Valida Peso acumulado quando\ntipo de lote PCP"_s, u"PESO_ACUMULADO"_s),
        1, 1);
    lg->addWidget(marca(g, binder_, u"Controla Saldo Etiqueta ZodeZev na\nOrdem de Produção"_s,
                        u"HAB_CTRLSLD_ETIQ_CODEBAR_PCP"_s),
                  2, 0);
    l->addWidget(g, 0, 0);
    l->setColumnStretch(1, 1);
    l->setRowStretch(1, 1);
}

// Closes and reopens the list for the current company. It runs in the constructor and again after
// each save or delete, because those write through the rules and the open dataset does not see
// their changes. Reopening loses the current row, so a caller that needs it must locate it again.
void TfrmParamCodeBar::abreLista()
{
    // The current company's rows only: another company's branches are not this one's to set.
    QStringList colunas{
        u"COD_EMP"_s,         u"COD_DIV"_s,     u"VR_DESCARGA_PAL_TON"_s, u"VR_DESCARGA_BAT_TON"_s,
        u"VR_DESCARGA_DIV"_s, u"USUARIO_CAD"_s, u"DT_HR_CAD"_s,           u"USUARIO_ALT"_s,
        u"DT_HR_ALT"_s};
    // The unloading prices are in both lists, and the check keeps them from being selected twice.
    for (const QString &c : colunasEditadas())
        if (!colunas.contains(c))
            colunas << c;
    dados_.Close();
    // The supplier name comes from a subselect and not a join, so a row without a supplier still
    // appears, with a null name. The alias gives the dataset a FANTASIA field, which
    // btnPesqFornClick fills during an edit.
    dados_.setSql(u"SELECT "_s + colunas.join(u", "_s) +
                  u", (SELECT F.FANTASIA FROM TFORNECEDOR F WHERE F.COD_EMP ="
                  " LG_CODEBAR_PARAM.COD_EMP AND F.COD_FORN = LG_CODEBAR_PARAM.COD_FORN) AS"
                  " FANTASIA FROM LG_CODEBAR_PARAM WHERE COD_EMP = :COD_EMP ORDER BY COD_DIV"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.Open();
}

void TfrmParamCodeBar::FormShow()
{
    ui::TfrmTempManut::FormShow();
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_DIV", u"Filial"},
                   {u"VR_DESCARGA_PAL_TON", u"Vr.Descarga Pallet"},
                   {u"VR_DESCARGA_BAT_TON", u"Vr.Descarga Batido"},
                   {u"VR_DESCARGA_DIV", u"Vr.Descarga Diverso"},
                   {u"USUARIO_CAD", u"Usuário Cad."},
                   {u"DT_HR_CAD", u"Data Cad."},
                   {u"USUARIO_ALT", u"Usuário Alt."},
                   {u"DT_HR_ALT", u"Data Alt."},
                   {u"MODELO_ETIQUETA", u"Modelo Etiq."},
                   {u"CONSIDERA_EST", u"Considera Est."},
                   {u"TIPO_IMP_PED", u"Tipo Imp. Ped."}};
    if (dados_.Active()) {
        // The query brings in every edited setting, far too many for a list, so all fields are
        // hidden first and only the titled ones are shown again.
        for (int i = 0; i < dados_.FieldCount(); ++i)
            dados_.Fields(i).SetVisible(false);
        // A field titled here has to be in the SELECT of abreLista. CONSIDERA_EST is named neither
        // there nor in the fixed part of colunasEditadas, so it gets in only as a key of the
        // defaults map.
        for (const auto &t : titulos) {
            db::Field &f = dados_.FieldByName(QString::fromUtf16(t.campo));
            f.SetDisplayLabel(QString::fromUtf16(t.titulo));
            f.SetVisible(true);
        }
        for (const char *money : {"VR_DESCARGA_PAL_TON", "VR_DESCARGA_BAT_TON", "VR_DESCARGA_DIV"})
            dados_.FieldByName(QLatin1String(money)).SetDisplayFormat(u"#,##0.00"_s);
    }
    binder_->load();
}

// Fills both tare grids from the database for one branch, replacing whatever they hold, unsaved
// rows included. A branch of 0 or less means no saved row yet and only empties them.
void TfrmParamCodeBar::carregaTaras(int filial)
{
    const int empresa = db::currentCompany();
    for (const auto &[grade, sql] :
         {std::pair{grdPallet, u"SELECT TIPO, PESO FROM LG_CODEBAR_PARAM_PALLET WHERE COD_EMP = ?"
                               " AND COD_DIV = ? ORDER BY TIPO"_s},
          std::pair{grdEmpilhadeira, u"SELECT DESCRICAO, PESO FROM LG_CODEBAR_PARAM_EMPILHADEIRA"
                                     " WHERE COD_EMP = ? AND COD_DIV = ? ORDER BY DESCRICAO"_s}}) {
        // Emptied before the branch is checked; otherwise a new record would start with the tares
        // of the branch shown before it, and saving would copy them.
        grade->setRowCount(0);
        if (filial <= 0)
            continue;
        QSqlQuery q = dados_.database()->exec(sql, {empresa, filial});
        while (q.next())
            acrescentaLinha(grade, q.value(0).toString(), q.value(1).toDouble());
    }
}

// Switches on or off what the binder does not control: the tare grids and their buttons, the two
// passwords and the supplier search.
void TfrmParamCodeBar::editandoTaras(bool editando)
{
    for (QTableWidget *g : {grdPallet, grdEmpilhadeira})
        g->setEditTriggers(editando ? QAbstractItemView::AllEditTriggers
                                    : QAbstractItemView::NoEditTriggers);
    for (QPushButton *b :
         {btnNovoPallet, btnExcluiPallet, btnNovaEmpilhadeira, btnExcluiEmpilhadeira})
        b->setEnabled(editando);
    for (QLineEdit *e : {edtSenhaLibItemConfLote, edtSenhaLimparProdPed}) {
        // The passwords are cleared in both directions. An edit starts with them blank, and what
        // was typed does not remain after a save or a cancel. Anything that needs their text must
        // read it before this call.
        e->clear();
        e->setReadOnly(!editando);
    }
    btnPesqForn->setEnabled(editando);
}

void TfrmParamCodeBar::atualizaMovEst()
{
    // The kind of stock movement matters only when stock is considered. Hiding the combo does not
    // clear its column, so the value is still there if the user goes back to "Sim".
    const bool considera = cbbConsideraEst->currentData().toString() == u"S"_s;
    lblMovEst->setVisible(considera);
    cbbMovEst->setVisible(considera);
}

void TfrmParamCodeBar::campoEditado(const QString &campo)
{
    // The quantity fed to production and the movement of its inputs go together.
    const QString par = campo == u"MOVEST_QTD_PCP"_s      ? u"MOVEST_INSUMO_PCP"_s
                        : campo == u"MOVEST_INSUMO_PCP"_s ? u"MOVEST_QTD_PCP"_s
                                                          : QString();
    // The edited field is the source, whichever of the two it is: ticking MOVEST_INSUMO_PCP sets
    // MOVEST_QTD_PCP, and clearing it clears the other. The copy goes to the dataset, so the
    // binder has to load again for the other check box to show it.
    if (!par.isEmpty()) {
        dados_.FieldByName(par).SetValue(dados_.FieldByName(campo).Value());
        binder_->load();
    }
    if (campo == u"CONSIDERA_EST"_s)
        atualizaMovEst();
}

void TfrmParamCodeBar::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The base may leave the dataset out of insert mode. Without this check the defaults would be
    // written into a record that is not being created.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    // Each default needs a field of the same name in the dataset. This holds because abreLista
    // selects every column of colunasEditadas, which starts from the same map.
    const QVariantMap padroes = catalogue::PadroesParametrosCodeBar();
    for (auto it = padroes.cbegin(); it != padroes.cend(); ++it)
        dados_.FieldByName(it.key()).SetValue(it.value());
    // A previous alteration may have left the branch locked. The lock is changed before
    // updateEditable, which applies it to the combo.
    binder_->setLocked(u"COD_DIV"_s, false);
    binder_->load();
    binder_->updateEditable();
    // Branch 0 empties the grids, as the new row has no tares stored yet.
    carregaTaras(0);
    editandoTaras(true);
    atualizaMovEst();
    pgcDetalhe->setCurrentWidget(tbsRegistro);
    cbbFilial->setFocus();
}

void TfrmParamCodeBar::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    // As with a new record, the rest runs only if the base really entered edit mode.
    if (dados_.State() != db::DatasetState::Edit)
        return;
    // The branch is the row's key: altering it would write over another branch's row.
    binder_->setLocked(u"COD_DIV"_s, true);
    binder_->updateEditable();
    // Read again from the database, so the edit starts from the tares as they are stored now and
    // not as they were when the tab was opened.
    carregaTaras(dados_.FieldByName(u"COD_DIV"_s).AsInteger());
    editandoTaras(true);
}

// Takes the user to the refused field. The tab is changed first, because a widget on a hidden page
// cannot take the focus, and the focus is set last, once the message has returned.
void TfrmParamCodeBar::recusa(QWidget *pagina, QWidget *foco, const QString &mensagem)
{
    pgcDetalhe->setCurrentWidget(pagina);
    MensagemSistema(mensagem, u"I"_s);
    foco->setFocus();
}

// Collects the record, the passwords and the tares into one request and lets the rules check and
// write it. On an exception or a refusal it returns before touching the edit state, so everything
// typed is still there to correct and save again.
void TfrmParamCodeBar::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    // Moving the focus makes the editor in use finish its edit. A grid cell still open commits its
    // text to the item this way, and taras below reads only items.
    pgcDetalhe->setCurrentWidget(tbsRegistro);
    cbbFilial->setFocus();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const db::Field &filial = dados_.FieldByName(u"COD_DIV"_s);
    catalogue::GravacaoParametrosCodeBar g;
    g.empresa = db::currentCompany();
    // An unchosen branch leaves filial without a value rather than sending 0, so the rules can
    // tell that it is missing and refuse it on that field.
    if (!filial.IsNull())
        g.filial = filial.AsInteger();
    g.novo = estado == db::DatasetState::Insert;
    // Only the edited columns go as values. The company, branch, user and passwords have fields of
    // their own in the request, and the audit columns are left to the rules.
    for (const QString &c : colunasEditadas())
        g.valores.insert(c, dados_.FieldByName(c).Value());
    g.senhaLimparProdPed = edtSenhaLimparProdPed->text();
    g.senhaLibItemConfLote = edtSenhaLibItemConfLote->text();
    g.pallets = taras(grdPallet);
    g.empilhadeiras = taras(grdEmpilhadeira);
    g.usuario = user.userCode;
    g.apelidoUsuario = db::currentNickname();
    catalogue::RecusaParametrosCodeBar r;
    try {
        r = catalogue::GravaParametrosCodeBar(*dados_.database(), g);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao gravar parâmetro. Msg Org: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // A refusal comes back as a result and not as an exception, naming the field at fault so that
    // the right tab and editor can be shown.
    if (r.campo == catalogue::CampoParametrosCodeBar::Filial)
        return recusa(tbsRegistro, cbbFilial, r.mensagem);
    if (r.campo == catalogue::CampoParametrosCodeBar::SenhaLimparProdPed)
        return recusa(tbsExpedicao, edtSenhaLimparProdPed, r.mensagem);
    // The rules wrote the row: the pending record is dropped and the list shows the saved one.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    // Clears the passwords, which is possible only now that they have been read and saved.
    editandoTaras(false);
    abreLista();
    // The reopened list stands on its first row, so the saved branch is located before the binder
    // and the grids load. Without this they would show another branch after the save.
    dados_.Locate(u"COD_DIV"_s, *g.filial);
    binder_->load();
    carregaTaras(*g.filial);
}

// The base drops the pending record first, so the binder and the grids then reload from the row
// that is current again. With an empty list there is no branch to read and 0 empties the grids.
void TfrmParamCodeBar::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    editandoTaras(false);
    binder_->load();
    carregaTaras(dados_.Active() && !dados_.IsEmpty() ? dados_.FieldByName(u"COD_DIV"_s).AsInteger()
                                                      : 0);
}

void TfrmParamCodeBar::actExcluirExecute()
{
    // Deletes only a stored row: not during an insert or edit, and not when the list is empty,
    // where there would be no branch number to pass on.
    if (!browseMode() || !dados_.Active() || dados_.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        catalogue::ExcluiParametrosCodeBar(*dados_.database(), db::currentCompany(),
                                           dados_.FieldByName(u"COD_DIV"_s).AsInteger(),
                                           user.userCode);
    } catch (const std::exception &e) {
        // The list is not reopened on failure, so the row stays on screen as it was.
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    abreLista();
    binder_->load();
}

// Works in two ways. With the code empty, 0 or negative it opens the supplier search and stores
// the choice; with a code already typed it only looks up that supplier's name. To search again,
// the user clears the code first.
void TfrmParamCodeBar::btnPesqFornClick()
{
    if (!binder_->editing())
        return;
    db::Field &codigo = dados_.FieldByName(u"COD_FORN"_s);
    int cod = codigo.IsNull() ? 0 : codigo.AsInteger();
    QString fantasia;
    if (cod <= 0) {
        // An empty callable counts as no choice, as does a search that returns false; the record
        // is then left unchanged.
        if (!escolheFornecedor || !escolheFornecedor(cod, fantasia))
            return;
        codigo.SetValue(cod);
    } else {
        const std::optional<app::NomesCadastro> nomes =
            app::NomesFornecedor(*dados_.database(), db::currentCompany(), cod);
        if (!nomes) {
            // The name is cleared so that it does not stand beside a code it does not belong to.
            // The code itself stays in the editor, which gets the focus for correction.
            dados_.FieldByName(u"FANTASIA"_s).Clear();
            binder_->load();
            MensagemSistema(u"Fornecedor não cadastrado!"_s, u"I"_s);
            dbeCodForn->setFocus();
            return;
        }
        fantasia = nomes->fantasia.trimmed();
    }
    // Set in the dataset so that the display editor shows it at once. After a save, abreLista
    // reads the name again from the supplier table.
    dados_.FieldByName(u"FANTASIA"_s).SetValue(fantasia);
    binder_->load();
}

void TfrmParamCodeBar::btnAjudaSeqProcClick()
{
    MensagemSistema(u"Descrição do IA 703(s): Número de aprovação do processador, com código ISO"
                    " de país\nConforme Encarte Técnico GS1-128, campo indica a sequência dos"
                    " processadores (listados no combo) e é utilizado no Identificador de"
                    " Aplicação 703(s), onde (s) será a sequência informada."_s,
                    u"I"_s);
}

void TfrmParamCodeBar::btnNovoPalletClick()
{
    // Adds a blank row with weight 0 and selects its name cell. If the name is never filled in,
    // taras leaves the row out of the save.
    acrescentaLinha(grdPallet, QString(), 0);
    grdPallet->setCurrentCell(grdPallet->rowCount() - 1, 0);
}

void TfrmParamCodeBar::btnExcluiPalletClick()
{
    // Qt gives -1 when no row is current. The row leaves only the grid here; the database changes
    // when the record is saved, and cancelling brings the row back.
    if (grdPallet->currentRow() >= 0)
        grdPallet->removeRow(grdPallet->currentRow());
}

void TfrmParamCodeBar::btnNovaEmpilhadeiraClick()
{
    // Same steps as for the pallets: with 2 rows present, the new one is index 2 and its
    // description cell becomes current.
    acrescentaLinha(grdEmpilhadeira, QString(), 0);
    grdEmpilhadeira->setCurrentCell(grdEmpilhadeira->rowCount() - 1, 0);
}

void TfrmParamCodeBar::btnExcluiEmpilhadeiraClick()
{
    // As with the pallets, nothing happens without a current row, and the removal counts only once
    // the record is saved.
    if (grdEmpilhadeira->currentRow() >= 0)
        grdEmpilhadeira->removeRow(grdEmpilhadeira->currentRow());
}

} // namespace tarvo::barcode
