// The pages of the handheld configuration window, built from the configuration's column
// description: each column's control sits in the container its description names.

#include "salesforce/ui/frm_pdas_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QFormLayout *formulario(QWidget *w)
{
    auto *f = new QFormLayout(w);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return f;
}

QGroupBox *grupo(const QString &nome, const QString &titulo, QWidget *parent)
{
    auto *g = new QGroupBox(titulo, parent);
    g->setObjectName(nome);
    return g;
}

QComboBox *combo(const QStringList &textos, const QVariantList &valores, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    for (qsizetype i = 0; i < textos.size(); ++i)
        c->addItem(textos[i], valores.value(i, textos[i]));
    c->setCurrentIndex(-1);
    return c;
}

} // namespace

QWidget *TfrmPdasConfig::criaEditor(const ColunaConfigPdas &c)
{
    QWidget *w = nullptr;
    switch (c.controle) {
    case ControlePdas::Edit: {
        auto *e = new QLineEdit(this);
        if (c.largura > 0)
            e->setMaxLength(c.largura);
        if (c.mascarado)
            e->setEchoMode(QLineEdit::Password);
        // Whole numbers only: a save never reads a text as 0.
        if (c.tipo == TipoColunaPdas::Inteiro)
            e->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), e));
        w = e;
        break;
    }
    case ControlePdas::Check:
        w = new QCheckBox(QString::fromUtf8(c.rotulo), this);
        break;
    case ControlePdas::SimNao:
        w = combo({u"Sim"_s, u"Não"_s}, {u"S"_s, u"N"_s}, this);
        break;
    case ControlePdas::NaoSim01:
        w = combo({u"Não"_s, u"Sim"_s}, {0, 1}, this);
        break;
    case ControlePdas::Lista:
        w = combo(c.opcoes, {}, this);
        break;
    case ControlePdas::Opcoes: {
        QVariantList valores;
        for (qsizetype i = 0; i < c.opcoes.size(); ++i)
            valores << int(c.primeiraOpcao + i);
        w = combo(c.opcoes, valores, this);
        break;
    }
    case ControlePdas::Pagamento:
    case ControlePdas::Filial:
    case ControlePdas::Entidade:
        w = new QComboBox(this);
        break;
    case ControlePdas::Nenhum:
        return nullptr;
    }
    // A combo grows with its room, not with its longest item.
    if (auto *b = qobject_cast<QComboBox *>(w)) {
        b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        b->setMinimumContentsLength(10);
    }
    w->setObjectName(QString::fromLatin1(c.nome));
    editores_.insert(QString::fromLatin1(c.nome), w);
    return w;
}

QLineEdit *TfrmPdasConfig::criaSenha(const QString &nome)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(nome);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// The columns of one container, in the description's order, as rows of its form.
void TfrmPdasConfig::montaColunas(QWidget *pagina, const char *nome)
{
    auto *f = qobject_cast<QFormLayout *>(pagina->layout());
    if (!f)
        f = formulario(pagina);
    containers_.insert(QString::fromLatin1(nome), pagina);
    for (const ColunaConfigPdas &c : ColunasConfigPdas()) {
        if (qstrcmp(c.pagina, nome) != 0)
            continue;
        QWidget *w = criaEditor(c);
        if (!w)
            continue;
        if (c.controle == ControlePdas::Check)
            f->addRow(w);
        else
            f->addRow(QString::fromUtf8(c.rotulo), w);
    }
}

QWidget *TfrmPdasConfig::montaPaginaConexao()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"tbsConexao"_s);
    // FTP beside the web services, the folders below both: their long captions need the width.
    auto *grade = new QGridLayout(pagina);
    QGroupBox *ftp = grupo(u"grpFTP"_s, u"FTP"_s, pagina);
    montaColunas(ftp, "grpFTP");
    edtSenha = criaSenha(u"edtSenha"_s);
    qobject_cast<QFormLayout *>(ftp->layout())->insertRow(2, u"Senha FTP"_s, edtSenha);
    grade->addWidget(ftp, 0, 0, Qt::AlignTop);

    QGroupBox *ws = grupo(u"grpWebServices"_s, u"WebServices"_s, pagina);
    auto *wsLayout = new QVBoxLayout(ws);
    pgcWebServices = new QTabWidget(ws);
    pgcWebServices->setObjectName(u"pgcWebServices"_s);
    for (const auto &[nome, titulo] : {std::pair{"tbsWSExternos", u".. Externos .."_s},
                                       std::pair{"tbsWSInternos", u".. Internos .."_s}}) {
        auto *tab = new QWidget(pgcWebServices);
        tab->setObjectName(QString::fromLatin1(nome));
        montaColunas(tab, nome);
        pgcWebServices->addTab(tab, titulo);
    }
    wsLayout->addWidget(pgcWebServices);
    auto *captura = new QWidget(ws);
    montaColunas(captura, "grpWebServices");
    wsLayout->addWidget(captura);
    grade->addWidget(ws, 0, 1);

    QGroupBox *arquivo = grupo(u"grpArquivo"_s, u"Arquivo"_s, pagina);
    montaColunas(arquivo, "grpArquivo");
    // A folder inside the program's home folder: a drive letter is refused.
    editores_.value(u"ORIGEM_ARQUIVO"_s)
        ->setToolTip(u"Ex: AFV\\Distribuição (dentro da pasta do programa)"_s);
    editores_.value(u"INTERVALMSG"_s)->setToolTip(u"Ex: 10.000 = 10 segundos"_s);
    qobject_cast<QFormLayout *>(arquivo->layout())
        ->insertRow(2, QString(), new QLabel(u"em Milisegundos"_s, arquivo));
    grade->addWidget(arquivo, 1, 0, 1, 2);
    grade->setColumnStretch(0, 2);
    grade->setColumnStretch(1, 3);
    grade->setRowStretch(2, 1);
    return pagina;
}

QWidget *TfrmPdasConfig::montaPaginaParametros()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"tbsParametros"_s);
    containers_.insert(u"tbsParametros"_s, pagina);
    // The switches on the left, the values and look-ups on the right: one column would not
    // fit a clerk's screen.
    auto *pilha = new QVBoxLayout(pagina);
    auto *colunas = new QHBoxLayout;
    pilha->addLayout(colunas);
    auto *chaves = new QWidget(pagina);
    auto *chavesLayout = formulario(chaves);
    auto *valores = new QWidget(pagina);
    auto *f = formulario(valores);
    for (const ColunaConfigPdas &c : ColunasConfigPdas()) {
        if (qstrcmp(c.pagina, "tbsParametros") != 0)
            continue;
        QWidget *w = criaEditor(c);
        if (c.controle == ControlePdas::Check)
            chavesLayout->addRow(w);
        else
            f->addRow(QString::fromUtf8(c.rotulo), w);
    }
    colunas->addWidget(chaves, 0, Qt::AlignTop);
    colunas->addWidget(valores, 1, Qt::AlignTop);
    editores_.value(u"CONSIDERA_VERBA_COMERCIAL_AFV"_s)
        ->setToolTip(u"Considera os lançamentos na AFV para cálculo da Verba Comercial"_s);
    editores_.value(u"ABREV_PROD"_s)
        ->setToolTip(u"Quando marcado distribui descrição do produto como a abreviação, caso "
                     "contrário envia descrição completa"_s);
    editores_.value(u"HAB_BLOQ_LIMITE_CRED"_s)
        ->setToolTip(u"Habilita que o pedido atual, no PDA, seja bloqueado caso ele \n"
                     "ultrapasse o valor de limite de crédito do cliente."_s);
    cbbHabTipoBonificacao = new QComboBox(valores);
    cbbHabTipoBonificacao->setObjectName(u"cbbHabTipoBonificacao"_s);
    cbbHabTipoBonificacao->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbbHabTipoBonificacao->setMinimumContentsLength(10);
    f->addRow(u"Habilita Tipo de Bonificação no Item\n(Implementado na versão 3.6.19.0)"_s,
              cbbHabTipoBonificacao);
    pilha->addWidget(montaTiposPermitidos(pagina), 1);
    return pagina;
}

QWidget *TfrmPdasConfig::montaPaginaIntegracoes()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"tbsIntegracoes"_s);
    auto *layout = new QVBoxLayout(pagina);
    pgcIntegracoes = new QTabWidget(pagina);
    pgcIntegracoes->setObjectName(u"pgcIntegracoes"_s);
    for (const auto &[nome, titulo] : {std::pair{"tbsDual", u"..Dual - ZUza.."_s},
                                       std::pair{"tbsSAP", u"... SAP ..."_s},
                                       std::pair{"tbsSAPB1", u"... SAP B1 ..."_s}}) {
        auto *tab = new QWidget(pgcIntegracoes);
        tab->setObjectName(QString::fromLatin1(nome));
        montaColunas(tab, nome);
        pgcIntegracoes->addTab(tab, titulo);
    }
    auto *sap = qobject_cast<QFormLayout *>(containers_.value(u"tbsSAP"_s)->layout());
    edtSapPassword = criaSenha(u"edtSapPassword"_s);
    sap->insertRow(5, u"Password"_s, edtSapPassword);
    auto *b1 = qobject_cast<QFormLayout *>(containers_.value(u"tbsSAPB1"_s)->layout());
    edtDbPasswordSapB1 = criaSenha(u"edtDbPasswordSapB1"_s);
    b1->insertRow(4, u"SQLServer Senha"_s, edtDbPasswordSapB1);
    edtEmpPasswordSapB1 = criaSenha(u"edtEmpPasswordSapB1"_s);
    b1->insertRow(7, u"Senha Empresa"_s, edtEmpPasswordSapB1);
    layout->addWidget(pgcIntegracoes);
    return pagina;
}

QWidget *TfrmPdasConfig::montaPaginaConexaoBD()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"tbsConexaoBD"_s);
    montaColunas(pagina, "tbsConexaoBD");
    auto *f = qobject_cast<QFormLayout *>(pagina->layout());
    edtUsuarioBD = criaSenha(u"edtUsuarioBD"_s);
    edtSenhaBD = criaSenha(u"edtSenhaBD"_s);
    edtBancoBD = criaSenha(u"edtBancoBD"_s);
    f->addRow(u"Usuário"_s, edtUsuarioBD);
    f->addRow(u"Senha"_s, edtSenhaBD);
    f->addRow(u"Banco de Dados"_s, edtBancoBD);
    // The stored string is never shown: a masked mark tells that there is one.
    edtStringConexao = criaSenha(u"edtStringConexao"_s);
    edtStringConexao->setReadOnly(true);
    f->addRow(u"String Conexão"_s, edtStringConexao);
    btnValidarBD = new QPushButton(u"Validar\n Conexão BD"_s, pagina);
    btnValidarBD->setObjectName(u"btnValidarBD"_s);
    btnValidarBD->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(btnValidarBD, &QPushButton::clicked, this, [this] { actValidarBDExecute(); });
    f->addRow(QString(), btnValidarBD);
    return pagina;
}

QWidget *TfrmPdasConfig::montaPaginaServicos()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"tbsParamServAuto"_s);
    montaColunas(pagina, "tbsParamServAuto");
    grpIntegracaoSAP = grupo(u"grpIntegracaoSAP"_s, u"Integração SAP"_s, pagina);
    montaColunas(grpIntegracaoSAP, "grpIntegracaoSAP");
    grpIntegracaoSAP->setVisible(false);
    grpIntegracaoSAP->setEnabled(false);
    qobject_cast<QFormLayout *>(pagina->layout())->addRow(grpIntegracaoSAP);
    return pagina;
}

QWidget *TfrmPdasConfig::montaPaginaPerfil()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(u"tbsPerfilPDA"_s);
    montaColunas(pagina, "tbsPerfilPDA");
    return pagina;
}

} // namespace tarvo::salesforce
