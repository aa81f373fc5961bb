#include "commercial/ui/tf_clientes.h"

#include "framework/ui/dataset_editor_binder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// The four pages of the customer register and their editors.

namespace tarvo::commercial {

using namespace Qt::StringLiterals;

namespace {

QString t(const char *s)
{
    return QString::fromUtf8(s);
}

const char *const kDiasVisita[] = {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                   "QUINTA-FEIRA",  "SEXTA-FEIRA", "SÁBADO",
                                   "DOMINGO",       "TELEFONE",    "INTERNO"};

const char *const kTiposVenda[] = {"0-GERAÇÃO AUTOMÁTICA DE N.F.", "1-GERAÇÃO INDIVIDUAL DE N.F.",
                                   "2-CLIENTE C/ PENDÊNCIA FISCAL"};

QLineEdit *novoEdit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox *novoCombo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumContentsLength(18);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// Label and editor pairs placed in a grid row by row; `span` columns per editor.
class Grade {
public:
    explicit Grade(QWidget *page) : page_(page), grid_(new QGridLayout(page)) {}
    Grade(QGroupBox *box) : page_(box), grid_(new QGridLayout(box)) {}
    void add(const char *caption, QWidget *editor, int span = 1)
    {
        auto *label = new QLabel(t(caption), page_);
        label->setBuddy(editor);
        grid_->addWidget(label, row_, col_, Qt::AlignRight);
        grid_->addWidget(editor, row_, col_ + 1, 1, span * 2 - 1);
        col_ += span * 2;
    }
    void addWidget(QWidget *w, int span)
    {
        grid_->addWidget(w, row_, col_, 1, span * 2);
        col_ += span * 2;
    }
    void next()
    {
        ++row_;
        col_ = 0;
    }
    void end() { grid_->setRowStretch(row_ + 1, 1); }
    QGridLayout *grid() const { return grid_; }

private:
    QWidget *page_;
    QGridLayout *grid_;
    int row_ = 0;
    int col_ = 0;
};

} // namespace

QWidget *TF_Clientes::buildDados()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tbsDados"_s);
    Grade g(page);
    dbeCodigo = novoEdit(page, "dbeCodigo");
    binder_->bindDisplay(dbeCodigo, u"COD_CLI"_s);
    g.add("Código", dbeCodigo);
    auto *pessoa = new QWidget(page);
    auto *pl = new QHBoxLayout(pessoa);
    pl->setContentsMargins(0, 0, 0, 0);
    rdbJuridica = new QRadioButton(u"Jurídica"_s, pessoa);
    rdbJuridica->setObjectName(u"rdbJuridica"_s);
    rdbFisica = new QRadioButton(u"Física"_s, pessoa);
    rdbFisica->setObjectName(u"rdbFisica"_s);
    pl->addWidget(rdbJuridica);
    pl->addWidget(rdbFisica);
    pl->addStretch(1);
    binder_->bindRadios({{rdbJuridica, u"J"_s}, {rdbFisica, u"F"_s}}, u"PESSOA_FJ"_s);
    g.add("Tipo de Pessoa", pessoa);
    g.next();
    dbeRazaoSocial = novoEdit(page, "dbeRazaoSocial", 50);
    binder_->bindText(dbeRazaoSocial, u"RAZAO_SOCIAL"_s, true);
    dbeRazaoSocial->installEventFilter(this);
    g.add("Razão Social", dbeRazaoSocial, 2);
    g.next();
    dbeNomeFantasia = novoEdit(page, "dbeNomeFantasia", 30);
    binder_->bindText(dbeNomeFantasia, u"NOME_FANTASIA"_s, true);
    g.add("Nome Fantasia", dbeNomeFantasia, 2);
    g.next();
    dbeCNPJ = novoEdit(page, "dbeCNPJ", 14);
    binder_->bindText(dbeCNPJ, u"CNPJ"_s);
    dbeCNPJ->installEventFilter(this);
    g.add("C.N.P.J./C.P.F.", dbeCNPJ);
    dbeIE = novoEdit(page, "dbeIE", 18);
    binder_->bindText(dbeIE, u"IE"_s, true);
    g.add("Inscr. Estad./R.G.", dbeIE);
    g.next();
    auto *endereco = novoEdit(page, "dbeEndereco", 60);
    binder_->bindText(endereco, u"ENDERECO"_s, true);
    g.add("Endereço", endereco);
    auto *numero = novoEdit(page, "dbeNumero", 6);
    binder_->bindText(numero, u"NUMERO"_s, true);
    g.add("Número", numero);
    g.next();
    auto *complemento = novoEdit(page, "dbeComplemento", 60);
    binder_->bindText(complemento, u"COMPLEMENTO"_s, true);
    g.add("Complemento", complemento);
    auto *cep = novoEdit(page, "dbeCEP", 8);
    binder_->bindText(cep, u"CEP"_s);
    g.add("CEP", cep);
    g.next();
    auto *bairro = novoEdit(page, "dbeBairro", 40);
    binder_->bindText(bairro, u"BAIRRO"_s, true);
    g.add("Bairro", bairro);
    dblckCidade = novoCombo(page, "dblckCidade");
    binder_->bindCombo(dblckCidade, u"CIDADE"_s);
    g.add("Cidade", dblckCidade);
    g.next();
    auto *uf = novoEdit(page, "dbeUF", 2);
    binder_->bindText(uf, u"UF"_s, true);
    g.add("UF", uf);
    auto *telefones = novoEdit(page, "dbeTelefones", 30);
    binder_->bindText(telefones, u"TELEFONES"_s);
    g.add("Telefones", telefones);
    g.next();
    auto *fax = novoEdit(page, "dbeFax", 30);
    binder_->bindText(fax, u"FAX"_s);
    g.add("Fax", fax);
    auto *site = novoEdit(page, "dbeComprador", 100);
    binder_->bindText(site, u"SITE"_s, true);
    g.add("Comprador", site);
    g.next();
    auto *email = novoEdit(page, "dbeEmail", 80);
    binder_->bindText(email, u"EMAIL"_s);
    g.add("E-mail", email);
    auto *nascimento = novoEdit(page, "dbeDataNascto");
    nascimento->setPlaceholderText(u"dd/mm/aaaa"_s);
    ligaData(nascimento, u"CLIDATNAS"_s);
    g.add("Data Nascto", nascimento);
    g.next();
    auto *cadastro = novoEdit(page, "dbeDtCadastro");
    binder_->bindDisplay(cadastro, u"DT_CADASTRO"_s);
    g.add("Cadastro", cadastro);
    auto *alteracao = novoEdit(page, "dbeDtAlteracao");
    binder_->bindDisplay(alteracao, u"DT_ALTERACAO"_s);
    g.add("Alteração", alteracao);
    g.next();
    auto *usuario = novoEdit(page, "dbeUsuario");
    binder_->bindDisplay(usuario, u"USUARIO"_s);
    g.add("Usuário", usuario);
    g.end();
    return page;
}

QWidget *TF_Clientes::buildEnderecos()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tbsEnderecos"_s);
    auto *v = new QVBoxLayout(page);
    const auto grupo = [&](const char *title, const char *suffix, QComboBox *&city) {
        auto *box = new QGroupBox(t(title), page);
        Grade g(box);
        const QString sx = QString::fromLatin1(suffix);
        const auto edit = [&](const char *caption, const char *field, int len, bool upper) {
            auto *e = new QLineEdit(box);
            e->setObjectName(u"dbe"_s + QString::fromLatin1(field) + sx);
            e->setMaxLength(len);
            binder_->bindText(e, QString::fromLatin1(field) + sx, upper);
            g.add(caption, e);
        };
        edit("Endereço", "ENDERECO", 60, true);
        edit("Número", "NUMERO", 6, true);
        g.next();
        edit("Complemento", "COMPLEMENTO", 60, true);
        edit("CEP", "CEP", 8, false);
        g.next();
        edit("Bairro", "BAIRRO", 40, true);
        city = new QComboBox(box);
        city->setObjectName(u"dblckCidade"_s + sx);
        binder_->bindCombo(city, u"CIDADE"_s + sx);
        g.add("Cidade", city);
        g.next();
        edit("UF", "UF", 2, true);
        v->addWidget(box);
    };
    grupo("Endereço de entrega", "_E", dblckCidadeEntrega);
    grupo("Endereço de cobrança", "_C", dblckCidadeCobranca);
    v->addStretch(1);
    return page;
}

QWidget *TF_Clientes::buildComercial()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tbsComercial"_s);
    Grade g(page);
    dblckAtividade = novoCombo(page, "dblckAtividade");
    binder_->bindCombo(dblckAtividade, u"ATIVIDADE"_s);
    g.add("Atividade", dblckAtividade);
    dblckVendedor = novoCombo(page, "dblckVendedor");
    binder_->bindCombo(dblckVendedor, u"VENDEDOR"_s);
    g.add("Vendedor", dblckVendedor);
    g.next();
    dblckItinerario = novoCombo(page, "dblckItinerario");
    binder_->bindCombo(dblckItinerario, u"ITNCOD"_s);
    g.add("Itinerário", dblckItinerario);
    dbeSeqEntrega = novoEdit(page, "dbeSeqEntrega");
    binder_->bindNumber(dbeSeqEntrega, u"SEQ_ENTREGA"_s, 0);
    g.add("Seq. Entrega", dbeSeqEntrega);
    g.next();
    dblckItinerarioSec = novoCombo(page, "dblckItinerarioSec");
    binder_->bindCombo(dblckItinerarioSec, u"ITNCOD_SEC"_s);
    g.add("Itinerário Sec.", dblckItinerarioSec);
    dbeSeqEntregaSec = novoEdit(page, "dbeSeqEntregaSec");
    binder_->bindNumber(dbeSeqEntregaSec, u"SEQ_ENTREGA_SEC"_s, 0);
    g.add("Seq. Entrega Sec.", dbeSeqEntregaSec);
    g.next();
    dbeDesconto = novoEdit(page, "dbeDesconto");
    binder_->bindNumber(dbeDesconto, u"DESCONTO"_s, 2);
    g.add("Desconto (%)", dbeDesconto);
    auto *setor = novoEdit(page, "dbeSetor");
    binder_->bindNumber(setor, u"COD_SETOR"_s, 0);
    g.add("Setor", setor);
    g.next();
    dbcbVisita = novoCombo(page, "dbcbVisita");
    dbcbVisita->addItem(QString(), QVariant());
    for (const char *dia : kDiasVisita)
        dbcbVisita->addItem(t(dia), t(dia));
    binder_->bindCombo(dbcbVisita, u"VISITA"_s);
    g.add("Atend.Padrão", dbcbVisita);
    dblckFilial = novoCombo(page, "dblckFilial");
    binder_->bindCombo(dblckFilial, u"FILGERNF"_s);
    g.add("Fil.Pdr.Ped", dblckFilial);
    g.next();
    dblckListaPreco = novoCombo(page, "dblckListaPreco");
    binder_->bindCombo(dblckListaPreco, u"COD_LSTPRC"_s);
    g.add("Lista de Preço", dblckListaPreco);
    dblckCfop = novoCombo(page, "dblckCfop");
    binder_->bindCombo(dblckCfop, u"CFOP"_s);
    g.add("CFOP", dblckCfop);
    g.next();
    cbbTipoVenda = novoCombo(page, "cbbTipoVenda");
    for (const char *tipo : kTiposVenda)
        cbbTipoVenda->addItem(t(tipo));
    cbbTipoVenda->setCurrentIndex(-1);
    cbbTipoVenda->setEnabled(false);
    g.add("Tipo Venda", cbbTipoVenda);
    auto *epp = new QCheckBox(u"EPP/ME"_s, page);
    epp->setObjectName(u"dbchkEppMe"_s);
    binder_->bindCheck(epp, u"EPP_ME"_s);
    g.addWidget(epp, 1);
    g.next();
    auto *obs = novoEdit(page, "dbeObsPedido", 100);
    binder_->bindText(obs, u"OBS_PED_VENDA"_s, true);
    g.add("Obs.Pedido", obs, 2);
    g.end();
    return page;
}

QWidget *TF_Clientes::buildCredito()
{
    auto *page = new QWidget(this);
    page->setObjectName(u"tbsCredito"_s);
    Grade g(page);
    dbchkAtivo = new QCheckBox(u"Ativo"_s, page);
    dbchkAtivo->setObjectName(u"dbchkAtivo"_s);
    binder_->bindCheck(dbchkAtivo, u"ATIVO"_s);
    g.addWidget(dbchkAtivo, 1);
    dbchkControleCredito = new QCheckBox(u"Controle de Crédito"_s, page);
    dbchkControleCredito->setObjectName(u"dbchkControleCredito"_s);
    binder_->bindCheck(dbchkControleCredito, u"FLAG"_s);
    g.addWidget(dbchkControleCredito, 1);
    g.next();
    dblckCondPagto = novoCombo(page, "dblckCondPagto");
    binder_->bindCombo(dblckCondPagto, u"CPG"_s);
    dblckCondPagto->installEventFilter(this);
    g.add("Cond. Pagto.", dblckCondPagto);
    g.next();
    const auto numero = [&](const char *name, const char *caption, const char *field, int dec) {
        auto *e = novoEdit(page, name);
        binder_->bindNumber(e, QString::fromLatin1(field), dec);
        g.add(caption, e);
        return e;
    };
    numero("dbeQtdTitVcdBlq", "Qtd. Títulos Vencidos", "CLIQTDTITVCDBLQ", 0);
    numero("dbeVlrTitVcdBlq", "Valor Títulos Vencidos", "CLIVLRTITVCDBLQ", 2);
    g.next();
    numero("dbeQtdTitAbeBlq", "Qtd. Títulos em Aberto", "CLIQTDTITABEBLQ", 0);
    numero("dbeVlrTitAbeBlq", "Valor Títulos em Aberto", "CLIVLRTITABEBLQ", 2);
    g.next();
    auto *validade = novoEdit(page, "dbeDatVldLimCrd");
    validade->setPlaceholderText(u"dd/mm/aaaa"_s);
    ligaData(validade, u"CLIDATVLDLIMCRD"_s);
    g.add("Validade do Limite", validade);
    dbeVlrLimCrd = numero("dbeVlrLimCrd", "Limite de Crédito", "CLIVLRLIMCRD", 2);
    g.end();
    return page;
}

} // namespace tarvo::commercial
