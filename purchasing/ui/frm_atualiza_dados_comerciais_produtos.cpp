#include "purchasing/ui/frm_atualiza_dados_comerciais_produtos.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "purchasing/ui/frm_sug_nec_compra.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

const QStringList &titulos()
{
    static const QStringList t{u"Código"_s,         u"Descrição"_s,     u"Unid"_s,
                               u"Estoque Mínimo"_s, u"Estoque Máximo"_s, u"Lead Time"_s,
                               u"Dias para Estoque"_s};
    return t;
}

} // namespace

TfrmAtualizaDadosComerciaisProdutos::TfrmAtualizaDadosComerciaisProdutos(db::Database &db,
                                                                         QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmAtualizaDadosComerciaisProdutos"_s);
    setWindowTitle(Caption());
    auto *v = new QVBoxLayout(body());
    auto *topo = new QGridLayout;
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cxckhbxMercadoria = new TRyCheckCombo(body());
    cxckhbxMercadoria->setObjectName(u"cxckhbxMercadoria"_s);
    cxckhbxFabricante = new TRyCheckCombo(body());
    cxckhbxFabricante->setObjectName(u"cxckhbxFabricante"_s);
    cxckhbxClasse = new TRyCheckCombo(body());
    cxckhbxClasse->setObjectName(u"cxckhbxClasse"_s);
    const QList<QPair<QString, QWidget *>> campos{{u"Filial"_s, cbbFilial},
                                                  {u"Mercadoria"_s, cxckhbxMercadoria},
                                                  {u"Fabricante"_s, cxckhbxFabricante},
                                                  {u"Classe"_s, cxckhbxClasse}};
    for (int i = 0; i < campos.size(); ++i) {
        topo->addWidget(new QLabel(campos.at(i).first, body()), 0, i);
        topo->addWidget(campos.at(i).second, 1, i);
    }
    v->addLayout(topo);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(u"Filtrar produto"_s, body()));
    edtFiltroProduto = new QLineEdit(body());
    edtFiltroProduto->setObjectName(u"edtFiltroProduto"_s);
    filtro->addWidget(edtFiltroProduto, 1);
    btnAtualizacaoPadrao = new QPushButton(u"Atualização Padrão"_s, body());
    btnAtualizacaoPadrao->setObjectName(u"btnAtualizacaoPadrao"_s);
    filtro->addWidget(btnAtualizacaoPadrao);
    v->addLayout(filtro);

    pnlAtualizacao = new QGroupBox(
        u"Selecione e informe os valores para atualização em TODOS os produtos disponíveis em "
        "tela"_s,
        body());
    pnlAtualizacao->setObjectName(u"pnlAtualizacao"_s);
    auto *pg = new QHBoxLayout(pnlAtualizacao);
    const QStringList nomes{u"Estoque Mínimo"_s, u"Estoque Máximo"_s, u"Lead Time"_s,
                            u"Dias para Estoque"_s};
    for (int i = 0; i < nomes.size(); ++i) {
        auto *c = new QCheckBox(nomes.at(i), pnlAtualizacao);
        auto *e = new QLineEdit(pnlAtualizacao);
        e->setMaximumWidth(80);
        e->setEnabled(false);
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(i < 2 ? u"[0-9,]*"_s : u"[0-9]*"_s), e));
        connect(c, &QCheckBox::toggled, e, &QWidget::setEnabled);
        pg->addWidget(c);
        pg->addWidget(e);
        caixas << c;
        valores << e;
    }
    btnAtualizar = new QPushButton(u"Atualizar"_s, pnlAtualizacao);
    btnCancelar = new QPushButton(u"Cancelar"_s, pnlAtualizacao);
    pg->addWidget(btnAtualizar);
    pg->addWidget(btnCancelar);
    pnlAtualizacao->hide();
    v->addWidget(pnlAtualizacao);

    wwdbgrdProdutos = new QTableWidget(body());
    wwdbgrdProdutos->setObjectName(u"wwdbgrdProdutos"_s);
    wwdbgrdProdutos->setColumnCount(int(titulos().size()));
    wwdbgrdProdutos->setHorizontalHeaderLabels(titulos());
    wwdbgrdProdutos->setAlternatingRowColors(true);
    v->addWidget(wwdbgrdProdutos, 1);
    pgbProgresso = new QProgressBar(body());
    pgbProgresso->setValue(0);
    v->addWidget(pgbProgresso);

    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuario.userCode);
    PreencheComboFiliais(db_, scope, false, cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    PreencheCheckComboGrupos(db_, scope, u"A"_s, true, true, cxckhbxMercadoria, false);
    PreencheCheckComboFabricantes(db_, scope, u"A"_s, true, true, cxckhbxFabricante);
    PreencheCheckComboClasses(db_, scope, u"A"_s, true, true, cxckhbxClasse);
    for (TRyCheckCombo *c : {cxckhbxMercadoria, cxckhbxFabricante, cxckhbxClasse}) {
        c->unselectAll();
        if (c->itemCount() > 0)
            c->setChecked(0, true);
        connect(c, &TRyCheckCombo::checkedChanged, this, [this] {
            if (carregado_)
                CarregaProdutos();
        });
    }
    connect(cbbFilial, &QComboBox::activated, this, [this] { CarregaProdutos(); });
    connect(edtFiltroProduto, &QLineEdit::textEdited, this, [this] { FiltraProdutos(); });
    connect(btnAtualizacaoPadrao, &QPushButton::clicked, this,
            [this] { ExibeAtualizacaoPadrao(true); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { ExibeAtualizacaoPadrao(false); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { btnAtualizarClick(); });
    connect(wwdbgrdProdutos, &QTableWidget::cellChanged, this,
            [this](int r, int c) { linhaEditada(r, c); });
    CarregaProdutos();
    carregado_ = true;
}

TfrmAtualizaDadosComerciaisProdutos::~TfrmAtualizaDadosComerciaisProdutos() = default;

QString TfrmAtualizaDadosComerciaisProdutos::Caption()
{
    return u":: Atualizar Dados Comerciais do Produto ::"_s;
}

int TfrmAtualizaDadosComerciaisProdutos::filial() const
{
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

void TfrmAtualizaDadosComerciaisProdutos::CarregaProdutos()
{
    FiltroDadosComerciais f{db::currentCompany(), filial(),
                            TfrmSugNecCompra::listaDoCombo(cxckhbxMercadoria),
                            TfrmSugNecCompra::listaDoCombo(cxckhbxFabricante),
                            TfrmSugNecCompra::listaDoCombo(cxckhbxClasse)};
    try {
        rows_ = CarregaProdutosDadosComerciais(db_, f);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    FiltraProdutos();
}

void TfrmAtualizaDadosComerciaisProdutos::FiltraProdutos()
{
    const QString texto = edtFiltroProduto->text().trimmed().toUpper();
    visiveis_.clear();
    for (int i = 0; i < rows_.size(); ++i)
        if (texto.isEmpty() || rows_.at(i).descricao.toUpper().contains(texto))
            visiveis_ << i;
    mostraLinhas();
}

void TfrmAtualizaDadosComerciaisProdutos::mostraLinhas()
{
    mostrando_ = true;
    wwdbgrdProdutos->setRowCount(int(visiveis_.size()));
    for (int r = 0; r < visiveis_.size(); ++r) {
        const DadosComerciaisProduto &p = rows_.at(visiveis_.at(r));
        const QStringList textos{p.codProdExib, p.descricao, p.unid, formatFloat(p.estMin, 3),
                                 formatFloat(p.estMax, 3), QString::number(p.diasEntrega),
                                 QString::number(p.diasEstoque)};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            if (c < 3)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            else
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbgrdProdutos->setItem(r, c, item);
        }
    }
    mostrando_ = false;
}

void TfrmAtualizaDadosComerciaisProdutos::linhaEditada(int row, int column)
{
    if (mostrando_ || row < 0 || row >= visiveis_.size() || column < 3)
        return;
    DadosComerciaisProduto p = rows_.at(visiveis_.at(row));
    const QString t = wwdbgrdProdutos->item(row, column)->text().trimmed();
    if (const std::optional<double> lido = ValorDigitado(t)) {
        const double n = *lido;
        if (column == 3)
            p.estMin = n;
        else if (column == 4)
            p.estMax = n;
        else if (column == 5)
            p.diasEntrega = int(n);
        else
            p.diasEstoque = int(n);
        try {
            GravaDadosComerciais(db_, db::currentCompany(), filial(), p);
            rows_[visiveis_.at(row)] = p;
        } catch (const std::exception &e) {
            MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        }
    }
    mostraLinhas();
}

void TfrmAtualizaDadosComerciaisProdutos::ExibeAtualizacaoPadrao(bool exibe)
{
    pnlAtualizacao->setVisible(exibe);
    if (exibe) {
        for (QCheckBox *c : caixas)
            c->setChecked(false);
        for (QLineEdit *e : valores)
            e->clear();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{
             cbbFilial, btnAtualizacaoPadrao, wwdbgrdProdutos, cxckhbxMercadoria,
             cxckhbxFabricante, cxckhbxClasse, edtFiltroProduto})
        w->setEnabled(!exibe);
}

void TfrmAtualizaDadosComerciaisProdutos::btnAtualizarClick()
{
    ValoresPadrao v;
    std::optional<QString> *destinos[] = {&v.estMin, &v.estMax, &v.leadTime, &v.diasEstoque};
    for (int i = 0; i < caixas.size(); ++i)
        if (caixas.at(i)->isChecked())
            *destinos[i] = valores.at(i)->text();
    ValoresLidos lidos;
    if (const auto recusa = ValidaCamposAtualizacao(v, lidos)) {
        MensagemSistema(recusa->mensagem, recusa->tipo);
        (recusa->campo < 0 ? static_cast<QWidget *>(caixas.first()) : valores.at(recusa->campo))
            ->setFocus();
        return;
    }
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    if (!ConfirmacaoSistema(usuario.name + u", confirma atualização dos dados nos produtos?"_s,
                            u"N"_s))
        return;
    for (const auto &[campo, texto] : ConfirmacoesValoresZerados(lidos)) {
        if (!ConfirmacaoSistema(texto, u"N"_s)) {
            valores.at(campo)->setFocus();
            return;
        }
    }
    QList<DadosComerciaisProduto> listados;
    for (int i : visiveis_)
        listados << rows_.at(i);
    pgbProgresso->setMaximum(int(listados.size()));
    pgbProgresso->setValue(0);
    const jobs::JobOutcome fim = ExecutaAtualizacaoDadosComerciais(
        db_, db::currentCompany(), filial(), listados, lidos,
        [this] { pgbProgresso->setValue(pgbProgresso->value() + 1); });
    if (fim.cancelado()) {
        pgbProgresso->setValue(0);
        MensagemSistema(u"Atualização cancelada: nenhum produto foi alterado."_s, u"I"_s);
        return;
    }
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    for (int n = 0; n < visiveis_.size(); ++n)
        rows_[visiveis_.at(n)] = listados.at(n);
    mostraLinhas();
    ExibeAtualizacaoPadrao(false);
    MensagemSistema(u"Produtos atualizados com sucesso!"_s, u"I"_s);
}

} // namespace tarvo::purchasing
