#include "retail/ui/frm_caixas.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "retail/caixas.h"
#include "retail/varejo_menu.h"
#include "sales/tdm_venda.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

struct ColunaGrade {
    const char *coluna;
    const char *titulo;
};

// The rights of the register window by the menu it was opened from.
ui::ChaveMenu direitosDoMenu(const QString &sistema)
{
    if (sistema == SistemaVarejo())
        return {SistemaVarejo(), 1, 1};
    return {u"Vendas"_s, 1, 3};
}

const ColunaGrade colunasGrade[] = {
    {"COD_CAIXA", "Código"},       {"DESCRICAO", "Descrição"},
    {"EMISSAO", "Emissão"},        {"MODELO", "Modelo"},
    {"NR_SERIE_EQP", "Número de Série"}, {"VERSAO_PDV", "Versão Zorbel"},
    {"ATIVO", "Ativo"},            {"COD_DIV", "Filial"},
    {"CFOP", "CFOP"},              {"TIPO_MOVTO", "Tipo Movto"},
};

struct CampoTexto {
    const char *coluna;
    const char *rotulo;
    bool inteiro;
};

const CampoTexto camposTexto[] = {
    {"DESCRICAO", "Descrição", false},
    {"COD_DIV", "Filial", true},
    {"MODELO", "Modelo", false},
    {"NR_SERIE_EQP", "Número de Série", false},
    {"CFOP", "CFOP", false},
    {"TIPO_MOVTO", "Tipo de Movimento", true},
    {"PATH_CAIXA", "Path do Caixa", false},
    {"NOME_ARQ_PRODUTOS", "Arquivo de Produtos", false},
};

// Combo items: the stored value as item data.
void preenche(QComboBox *combo, std::initializer_list<std::pair<QString, QVariant>> itens)
{
    for (const auto &[texto, valor] : itens)
        combo->addItem(texto, valor);
}

void escolhe(QComboBox *combo, const QVariant &valor)
{
    const int i = combo->findData(valor.toString().trimmed());
    combo->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

Tfrm_Caixas::Tfrm_Caixas(QWidget *parent)
    : Tfrm_Caixas(db::TRyApplicationContext::ADOConnection(), nullptr, parent)
{
}

Tfrm_Caixas::Tfrm_Caixas(db::Database &db, sales::Tdm_venda *venda, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db),
      proprio_(venda ? nullptr : std::make_unique<sales::Tdm_venda>(db)),
      venda_(venda ? venda : proprio_.get()), direitos_(direitosDoMenu(QString()))
{
    setObjectName(u"frm_Caixas"_s);
    setWindowTitle(Caption());
    const QList<QAction *> acoes{actNovo, actAlterar, actSalvar, actCancelar, actExcluir};
    tlbButton->insertActions(actAjuda, acoes);
    connect(actNovo, &QAction::triggered, this, [this] { ui::guarded([this] { actNovoExecute(); }); });
    connect(actAlterar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(actCancelar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actCancelarExecute(); }); });
    connect(actExcluir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actExcluirExecute(); }); });

    auto *layout = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *lista = new QWidget(pgcPrincipal);
    auto *detalhe = new QWidget(pgcPrincipal);
    montaLista(lista);
    montaDetalhe(detalhe);
    pgcPrincipal->addTab(lista, u"Lista"_s);
    pgcPrincipal->addTab(detalhe, u"Detalhe"_s);
    layout->addWidget(pgcPrincipal);
    editando(false);
    // The price rules ask whether this window is open.
    venda_->CaixasAbertoListas = [] { return true; };
    Pesquisa();
}

Tfrm_Caixas::~Tfrm_Caixas()
{
    venda_->CaixasAbertoListas = nullptr;
}

void Tfrm_Caixas::defineChaveMenu(const ui::ChaveMenu &chave)
{
    direitos_ = direitosDoMenu(chave.sistema);
}

void Tfrm_Caixas::showEvent(QShowEvent *event)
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

QString Tfrm_Caixas::Caption()
{
    return u":: Caixas ::"_s;
}

void Tfrm_Caixas::montaLista(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *linha = new QHBoxLayout;
    cbCampo = new QComboBox(pagina);
    cbCampo->setObjectName(u"cbCampo"_s);
    cbCampo->addItems({u"Descrição"_s, u"Código"_s});
    edtPesquisa = new QLineEdit(pagina);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    chkSemelhanca = new QCheckBox(u"Por Semelhança"_s, pagina);
    chkSemelhanca->setObjectName(u"chkSemelhanca"_s);
    chkSemelhanca->setChecked(true);
    chkTodos = new QCheckBox(u"Todos os registros"_s, pagina);
    chkTodos->setObjectName(u"chkTodos"_s);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, pagina);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { Pesquisa(); }); });
    linha->addWidget(cbCampo);
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(chkSemelhanca);
    linha->addWidget(chkTodos);
    linha->addWidget(btnPesquisar);
    layout->addLayout(linha);
    grdCaixas = new QTableWidget(0, int(std::size(colunasGrade)), pagina);
    grdCaixas->setObjectName(u"grdCaixas"_s);
    QStringList titulos;
    for (const ColunaGrade &c : colunasGrade)
        titulos << QString::fromUtf8(c.titulo);
    grdCaixas->setHorizontalHeaderLabels(titulos);
    grdCaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCaixas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCaixas->horizontalHeader()->setStretchLastSection(true);
    connect(grdCaixas, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    layout->addWidget(grdCaixas, 1);
}

void Tfrm_Caixas::montaDetalhe(QWidget *pagina)
{
    auto *form = new QFormLayout(pagina);
    edtCodigo = new QLineEdit(pagina);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setReadOnly(true);
    edtCodigo->setMaximumWidth(100);
    form->addRow(u"Código"_s, edtCodigo);
    for (const CampoTexto &c : camposTexto) {
        auto *edit = new QLineEdit(pagina);
        edit->setObjectName(u"edt"_s + QString::fromLatin1(c.coluna));
        if (c.inteiro) {
            edit->setValidator(new QIntValidator(0, 999999999, edit));
            edit->setMaximumWidth(120);
        }
        campos.insert(QString::fromLatin1(c.coluna), edit);
        form->addRow(QString::fromUtf8(c.rotulo), edit);
    }
    cbEmissao = new QComboBox(pagina);
    cbEmissao->setObjectName(u"cbEmissao"_s);
    preenche(cbEmissao, {{u"ECF"_s, u"0"_s}, {u"SAT"_s, u"1"_s}, {u"NFC-e"_s, u"2"_s}});
    form->addRow(u"Emissão"_s, cbEmissao);
    cbModImpEcf = new QComboBox(pagina);
    cbModImpEcf->setObjectName(u"cbModImpEcf"_s);
    preenche(cbModImpEcf, {{u"0-Não Informado"_s, u"0"_s},
                           {u"1-Bematech"_s, u"1"_s},
                           {u"2-Daruma, SAT"_s, u"2"_s},
                           {u"3-Genérico Somente Fiscal"_s, u"3"_s},
                           {u"4-NFC-e"_s, u"4"_s}});
    form->addRow(u"Modelo de Impressão"_s, cbModImpEcf);
    cbLayout = new QComboBox(pagina);
    cbLayout->setObjectName(u"cbLayout"_s);
    preenche(cbLayout, {{u"Tarvo"_s, u"U"_s}, {u"Criare"_s, u"C"_s}, {u"Avance"_s, u"A"_s}});
    form->addRow(u"Layout"_s, cbLayout);
    chkEditaQtd = new QCheckBox(u"Edita quantidade de venda em produtos pesáveis "_s, pagina);
    chkEditaQtd->setObjectName(u"chkEditaQtd"_s);
    form->addRow(QString(), chkEditaQtd);
    chkAtivo = new QCheckBox(u"Ativo"_s, pagina);
    chkAtivo->setObjectName(u"chkAtivo"_s);
    form->addRow(QString(), chkAtivo);
}

void Tfrm_Caixas::editando(bool sim)
{
    pgcPrincipal->widget(1)->setEnabled(sim);
    actNovo->setEnabled(!sim);
    actAlterar->setEnabled(!sim);
    actExcluir->setEnabled(!sim);
    actSalvar->setEnabled(sim);
    actCancelar->setEnabled(sim);
    pgcPrincipal->setCurrentIndex(sim ? 1 : 0);
}

void Tfrm_Caixas::Pesquisa()
{
    const QString texto = chkTodos->isChecked() ? QString() : edtPesquisa->text();
    lista_ = PesquisaCaixas(db_, db::currentCompany(), cbCampo->currentIndex() == 1, texto,
                            chkSemelhanca->isChecked());
    grdCaixas->setRowCount(int(lista_.size()));
    for (int r = 0; r < int(lista_.size()); ++r)
        for (int c = 0; c < int(std::size(colunasGrade)); ++c)
            grdCaixas->setItem(
                r, c,
                new QTableWidgetItem(
                    lista_.value(r, QString::fromLatin1(colunasGrade[c].coluna)).toString()));
    if (!lista_.isEmpty())
        grdCaixas->selectRow(0);
}

void Tfrm_Caixas::mostraLinha(int linha)
{
    codigo_ = linha < 0 ? 0 : lista_.value(linha, u"COD_CAIXA"_s).toInt();
    edtCodigo->setText(codigo_ ? QString::number(codigo_) : QString());
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        it.value()->setText(linha < 0 ? QString() : lista_.value(linha, it.key()).toString().trimmed());
    escolhe(cbEmissao, linha < 0 ? QVariant(u"0"_s) : lista_.value(linha, u"TIPO_EMISSAO"_s));
    escolhe(cbModImpEcf, linha < 0 ? QVariant(u"0"_s) : lista_.value(linha, u"MODIMPECF"_s));
    escolhe(cbLayout, linha < 0 ? QVariant(u"U"_s) : lista_.value(linha, u"TIPO_LAYOUT"_s));
    chkAtivo->setChecked(linha < 0 || lista_.value(linha, u"ATIVO"_s).toString() == u"S"_s);
    chkEditaQtd->setChecked(linha >= 0 && lista_.value(linha, u"EDITA_QTD"_s).toString() == u"S"_s);
}

void Tfrm_Caixas::actNovoExecute()
{
    if (ui::acaoRetirada(actNovo))
        return;
    mostraLinha(-1);
    editando(true);
    campos.value(u"DESCRICAO"_s)->setFocus();
}

void Tfrm_Caixas::actAlterarExecute()
{
    if (ui::acaoRetirada(actAlterar))
        return;
    const int linha = grdCaixas->currentRow();
    if (linha < 0 || linha >= int(lista_.size()))
        return;
    mostraLinha(linha);
    editando(true);
}

void Tfrm_Caixas::actCancelarExecute()
{
    editando(false);
}

void Tfrm_Caixas::actSalvarExecute()
{
    // The right is asked again: the page may have been reached some other way.
    if (ui::acaoRetirada(codigo_ ? actAlterar : actNovo))
        return;
    CaixaEdicao caixa;
    caixa.empresa = db::currentCompany();
    caixa.codigo = codigo_;
    for (const CampoTexto &c : camposTexto) {
        const QString texto = campos.value(QString::fromLatin1(c.coluna))->text();
        caixa.campos.insert(QString::fromLatin1(c.coluna),
                            c.inteiro ? QVariant(texto.toInt()) : QVariant(texto));
    }
    caixa.campos.insert(u"TIPO_EMISSAO"_s, cbEmissao->currentData().toInt());
    caixa.campos.insert(u"MODIMPECF"_s, cbModImpEcf->currentData());
    caixa.campos.insert(u"TIPO_LAYOUT"_s, cbLayout->currentData());
    caixa.campos.insert(u"ATIVO"_s, chkAtivo->isChecked() ? u"S"_s : u"N"_s);
    caixa.campos.insert(u"EDITA_QTD"_s, chkEditaQtd->isChecked() ? u"S"_s : u"N"_s);
    if (codigo_)
        caixa.parcelas = ParcelasTefCaixa(db_, caixa.empresa, codigo_);
    const ResultadoSalvaCaixa r = SalvaCaixa(db_, caixa, db::currentNickname());
    if (r.recusa) {
        MensagemSistema(r.recusa->mensagem, u"I"_s);
        return;
    }
    if (!r.avisoKit.isEmpty())
        MensagemSistema(r.avisoKit, u"E"_s);
    editando(false);
    Pesquisa();
    for (int i = 0; i < int(lista_.size()); ++i)
        if (lista_.value(i, u"COD_CAIXA"_s).toInt() == r.codigo)
            grdCaixas->selectRow(i);
}

void Tfrm_Caixas::actExcluirExecute()
{
    if (ui::acaoRetirada(actExcluir))
        return;
    const int linha = grdCaixas->currentRow();
    if (linha < 0 || linha >= int(lista_.size()))
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    const QString recusa = ExcluiCaixa(db_, db::currentCompany(),
                                       lista_.value(linha, u"COD_CAIXA"_s).toInt(),
                                       db::currentNickname());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    Pesquisa();
}

} // namespace tarvo::retail
