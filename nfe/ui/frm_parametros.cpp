#include "nfe/ui/frm_parametros.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "nfe/parametros_nfe.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace parametrosui {

QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// T text, S secret (write-only), B S/N check box, N digits, C choice of text codes, I choice of
// integer codes, D date, F branch, U state.
struct Campo {
    int pagina;
    const char *coluna;
    const char *rotulo;
    char tipo;
    const char *opcoes; // "code=text;…" of C and I
    const char *padrao; // of a new row
};

const char *const kPaginas[] = {"..&Diretórios..", "..&Registros..",   "..&E-mail..",
                                "..Dan&fe..",      "..Velnora..",      "..Integrações..",
                                "..Legislação..",  "..&Autorização..", "..NFC-e.."};
constexpr int kAutorizacao = 7;

const Campo kCampos[] = {
    {0, "PATH_CERTIFICADO_DIGITAL", "Certificado Digital", 'T', nullptr, nullptr},
    {0, "PATHXML_STATUS_SERVICO", "XML Status Serv.", 'T', nullptr, nullptr},
    {0, "PATHXML_NFE", "XML NFe", 'T', nullptr, nullptr},
    {0, "PATHXML_CANCELAMENTO", "XML Canceladas", 'T', nullptr, nullptr},
    {0, "PATHXML_INUTILIZACAO", "XML Inut.Num.", 'T', nullptr, nullptr},
    {0, "PATHXML_LOTE_NFE", "XML Lote NFe", 'T', nullptr, nullptr},
    {0, "PATH_LOGOTIPO", "Logotipo DANFE", 'T', nullptr, nullptr},
    {0, "PATHXML_DISTRIBUICAONFE", "Distribuição XML", 'T', nullptr, nullptr},
    {0, "PATHXML_CCE", "XML CC-e", 'T', nullptr, nullptr},
    {0, "PATHXML_MANIFESTO", "XML Manifesto", 'T', nullptr, nullptr},
    {0, "PATH_CERTIFICADO_DIGITAL_ARQUIVO", "Certificado Digital\n(caminho físico)", 'S', nullptr,
     nullptr},
    {1, "NFE_COD_DIV", "Filial", 'F', nullptr, nullptr},
    {1, "UF_EMISSAO", "UF Emissão", 'U', nullptr, "SP"},
    {1, "ID_ULT_LOTE", "Últ. Lote Gerado", 'N', nullptr, "0"},
    {1, "QTD_NF_LOTE", "Qtde. máxima de\nnotas por Lote", 'N', nullptr, "20"},
    {2, "HOST", "Host", 'T', nullptr, nullptr},
    {2, "USUARIO", "E-mail", 'T', nullptr, nullptr},
    {2, "PASSWORD", "Senha", 'S', nullptr, nullptr},
    {2, "CORPO", "Msg", 'T', nullptr, nullptr},
    {2, "PORTA_EMAIL", "Porta", 'N', nullptr, nullptr},
    {2, "EMAIL_CRIPTOGRAFIA", "Criptografia", 'C', "SSL=SSL;TLS=TLS", "SSL"},
    {2, "ENVIA_XML_AUTOMATICO", "Envia após geração (janela consulta retorno)", 'B', nullptr,
     nullptr},
    {2, "EMAIL_ALTERNATIVO", "E-mail Alternativo", 'T', nullptr, nullptr},
    {3, "HAB_IMP_AUTOMATICA_DANFE", "Imp. Automática", 'B', nullptr, "S"},
    {3, "HAB_PADRAO_ENCAIX_DANFE", "Hab. Padrão Encaix.", 'B', nullptr, "N"},
    {3, "HAB_INFO_FIL_IMPRESSAO", "Imp. Info. da Filial", 'B', nullptr, nullptr},
    {3, "TIPO_IMP_DANFE", "Tipo Impressão", 'I',
     "1=Retrato;2=Paisagem;3=Retrato-Modif.I (Negrito);4=Retrato-Modif.II (ST);"
     "5=Retrato-Modif.III (Fonte 8);6=Retrato-Modif.IV (Fonte 8 + CX);"
     "7=Retrato-Modif. V (Fonte 8 + Lote);8=Retrato-Modif.VI (Cód.Prod Alfanumérico+EAN);"
     "9=Retrato II ",
     "1"},
    {3, "QTD_VIAS_DANFE", "Qtd. Vias Imp.", 'N', nullptr, "1"},
    {3, "HAB_ENVIO_PDF_DANFE_DISTRIBUICAO", "PDF Danfe na Distribuição", 'B', nullptr, "N"},
    {3, "IMP_VOL_PED_VENDA_DANFE", "Imp. Volumes Ped. Vda. ", 'B', nullptr, "N"},
    {3, "IMP_LOTE_CODEBAR", "Imprime Lote ZodeZev", 'B', nullptr, "N"},
    {3, "DANFE_QUEBRA_LINHA_PRODUTO", "Quebra linha no produto ", 'B', nullptr, nullptr},
    {3, "DANFE_IMP_LOTE_VALIDADE", "Imprime Lote Validade", 'B', nullptr, nullptr},
    {3, "IMP_END_ENTREGA_OBS_DANFE", "Imp. Endereço de Entrega na Obs. da DANFE", 'B', nullptr,
     "S"},
    {3, "NEGRITO_DESCRICAO", "Negrito (Descrição Produto)", 'B', nullptr, nullptr},
    {3, "NEGRITO_QTD", "Negrito (Qtd. Produto)", 'B', nullptr, nullptr},
    {3, "NEGRITO_VLR_UNIT", "Negrito (Vlr. Unit. Produto)", 'B', nullptr, nullptr},
    {3, "ESPACAMENTO_ITENS", "Tipo Espaçamento", 'C', "1=Normal;2=1,5", nullptr},
    {3, "IMP_MOTORISTA_DANFE", "Motorista", 'B', nullptr, nullptr},
    {3, "IMP_COND_PAGTO_DANFE", "Cond.Pagto.", 'B', nullptr, nullptr},
    {3, "IMP_VENDEDOR_DANFE", "Vendedor ", 'B', nullptr, nullptr},
    {3, "DESTACA_DT_SAIDA", "Data/Hora da Saída", 'B', nullptr, "S"},
    {3, "DESTACA_PLACA_VEICULO", "Placa do Veículo", 'B', nullptr, "S"},
    {3, "TIPO_EXIB_CLI_CANHOTO", "Exibição do destinatário no canhoto fiscal ", 'I',
     "0=Nome Fantasia;1=Razão Social", nullptr},
    {3, "NEGRITO_OBS", "Negrito (Observação)", 'B', nullptr, "N"},
    {3, "TAM_OBS", "Tamanho (Observação)", 'I', "6=6;7=7;8=8", "6"},
    {4, "URL_WSVELNORA", "WebService", 'T', nullptr, nullptr},
    {4, "ID_AUTENTICACAO_CLI", "ID Autenticação", 'S', nullptr, nullptr},
    {4, "VELNORA_ATIVA", "Ativo", 'B', nullptr, nullptr},
    {4, "TIPO_ARQ_CANCELAMENTO", "Arquivo de cancelamento", 'I',
     "0=Evento de Cancelamento (DADOSMSGCANC);1=Resposta do Evento de Cancelamento (RETCANC);"
     "2=Proc do Evento de Cancelamento (ProcEventoNFe)",
     nullptr},
    {5, "INTEGRACAO_PANALINK", "Integração Panalink", 'B', nullptr, nullptr},
    {6, "LEI_TRANSPARENCIA", "Aplica lei na NFe", 'B', nullptr, "N"},
    {6, "IMP_ITEM_TRIB_LEI_TRANSP", "Destaca por Item", 'I', "0=Sim;1=Não", "0"},
    {6, "VALOR_TRIB_LEI_TRANSP", "Tipo", 'I', "0=Unitário;1=Total", "0"},
    {6, "TIPO_CALC_TRIB_LEI_TRANSP", "Calculado em", 'I', "0=R$;1=%", "0"},
    {6, "DESCRICAO_TRIB_LEI_TRANSP", "Descrição no DANFE", 'T', nullptr,
     "Valor unitário aproximado dos tributos: "},
    {6, "ENVIA_IND_PAG", "Envia tag <indPag> ", 'B', nullptr, "S"},
    {6, "ENVIA_DUP_MERCANTIL", "Envia Duplicata Mercantil como Meio de Pagamento ", 'B', nullptr,
     "N"},
    {6, "TIPO_CALC_FCP", "Calculado em (FCP)", 'I', "0=R$;1=%", "0"},
    {6, "DESCRICAO_FCP", "Descrição no DANFE (FCP)", 'T', nullptr, "Valor dos tributos do FCP: "},
    {6, "ENV_DESC", "Data para envio de desconto = R$0,00", 'D', nullptr, "2018-07-24"},
    {6, "ENV_ICMS_EFETIVO", "Data pra envio do ICMS Efetivo", 'D', nullptr, "2018-07-24"},
    {6, "DATA_NT_2018_005", "Data para início das alterações da NT 2018/005", 'D', nullptr,
     "2019-04-29"},
    {8, "NFCE_CSC", "Código de Segurança do Contribuinte", 'S', nullptr, nullptr},
    {8, "NFCE_CSC_ID", "ID", 'T', nullptr, nullptr},
};

// The list page's columns: title and column.
const std::pair<const char *, const char *> kLista[] = {
    {"Cód. Filial", "NFE_COD_DIV"},
    {"Últ.Lote", "ID_ULT_LOTE"},
    {"UF", "UF_EMISSAO"},
    {"Imp.Auto.DANFE", "HAB_IMP_AUTOMATICA_DANFE"},
    {"Padrão Enc.DANFE", "HAB_PADRAO_ENCAIX_DANFE"},
    {"Tipo Imp.DANFE", "TIPO_IMP_DANFE"},
    {"Qtd.Vias Imp.DANFE", "QTD_VIAS_DANFE"},
};

QString descricaoTipoImp(const QVariant &tipo)
{
    const int t = tipo.toInt();
    return t == 1 ? lit("Retrato") : t == 2 ? lit("Paisagem") : lit("INDEFINIDO");
}

QWidget *criaEditor(const Campo &c, QWidget *pai)
{
    switch (c.tipo) {
    case 'B':
        return new QCheckBox(lit(c.rotulo), pai);
    case 'C':
    case 'I': {
        auto *combo = new QComboBox(pai);
        for (const QString &opcao : lit(c.opcoes).split(QLatin1Char(';'))) {
            const qsizetype igual = opcao.indexOf(QLatin1Char('='));
            combo->addItem(opcao.mid(igual + 1), opcao.left(igual));
        }
        combo->setCurrentIndex(-1);
        return combo;
    }
    case 'D': {
        auto *data = new QDateEdit(pai);
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setCalendarPopup(true);
        return data;
    }
    case 'F':
    case 'U':
        return new QComboBox(pai);
    default: {
        auto *edit = new QLineEdit(pai);
        if (c.tipo == 'S')
            edit->setEchoMode(QLineEdit::Password);
        if (c.tipo == 'N')
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    }
    }
}

} // namespace parametrosui

using parametrosui::lit;

TfrmParametros::TfrmParametros(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(Caption());
    actTestarEmail = new QAction(lit("Testar Email"), this);
    actTestarEmail->setObjectName(QStringLiteral("actTestarEmail"));
    auto *barra = new QToolBar(body());
    barra->setObjectName(QStringLiteral("tlbPrincipal"));
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actTestarEmail})
        barra->addAction(a);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(barra);
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    corpo->addWidget(pgcPrincipal, 1);
    montaPaginas();

    connect(actNovo, &QAction::triggered, this, [this] { actNovoExecute(); });
    connect(actAlterar, &QAction::triggered, this, [this] { actAlterarExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    connect(actTestarEmail, &QAction::triggered, this, [this] { actTestarEmailExecute(); });
    connect(btnAdicionarDoc, &QPushButton::clicked, this, [this] { btnAdicionarDocClick(); });
    connect(btnRemoverDoc, &QPushButton::clicked, this, [this] { btnRemoverDocClick(); });
    FormShow();
}

TfrmParametros::~TfrmParametros() = default;

QString TfrmParametros::Caption()
{
    return lit(":: Parâmetros NFe ::");
}

void TfrmParametros::montaPaginas()
{
    using namespace parametrosui;
    dbGridMain = new QTableWidget(0, int(std::size(kLista)), pgcPrincipal);
    dbGridMain->setObjectName(QStringLiteral("dbGridMain"));
    QStringList titulos;
    for (const auto &c : kLista)
        titulos << lit(c.first);
    dbGridMain->setHorizontalHeaderLabels(titulos);
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMain->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGridMain->verticalHeader()->hide();
    pgcPrincipal->addTab(dbGridMain, lit("..&Pesquisa.."));

    QList<QGridLayout *> grades;
    for (const char *titulo : kPaginas) {
        auto *pagina = new QWidget(pgcPrincipal);
        auto *grade = new QGridLayout(pagina);
        grades << grade;
        pgcPrincipal->addTab(pagina, lit(titulo));
    }
    QList<int> posicao(int(std::size(kPaginas)), 0);
    for (const Campo &c : kCampos) {
        QGridLayout *grade = grades[c.pagina];
        QWidget *pagina = grade->parentWidget();
        QWidget *edit = criaEditor(c, pagina);
        edit->setObjectName(lit("edt") + lit(c.coluna));
        editores_.insert(lit(c.coluna), edit);
        const int n = posicao[c.pagina]++;
        const int linha = n / 2, coluna = (n % 2) * 2;
        if (c.tipo == 'B') {
            grade->addWidget(edit, linha, coluna, 1, 2);
        } else {
            auto *rotulo = new QLabel(lit(c.rotulo), pagina);
            rotulo->setBuddy(edit);
            grade->addWidget(rotulo, linha, coluna);
            grade->addWidget(edit, linha, coluna + 1);
        }
    }
    for (QGridLayout *grade : grades) {
        grade->setRowStretch(grade->rowCount(), 1);
        grade->setColumnStretch(1, 1);
        grade->setColumnStretch(3, 1);
    }

    QGridLayout *autorizacao = grades[kAutorizacao];
    QWidget *pagina = autorizacao->parentWidget();
    wwdbgrdAutorizacao = new QTableWidget(0, 2, pagina);
    wwdbgrdAutorizacao->setObjectName(QStringLiteral("wwdbgrdAutorizacao"));
    wwdbgrdAutorizacao->setHorizontalHeaderLabels({lit("Documento"), lit("Responsável")});
    wwdbgrdAutorizacao->horizontalHeader()->setStretchLastSection(true);
    btnAdicionarDoc = new QPushButton(lit("Adicionar"), pagina);
    btnAdicionarDoc->setObjectName(QStringLiteral("btnAdicionarDoc"));
    btnRemoverDoc = new QPushButton(lit("Remover"), pagina);
    btnRemoverDoc->setObjectName(QStringLiteral("btnRemoverDoc"));
    auto *nota = new QLabel(lit("Informe acima o CNPJ/CPF de outras pessoas autorizadas a realizar "
                                "o download do XML pelo site do SEFAZ das notas fiscais\n"
                                "(emitente, destinatário e transportador já possuem acesso ao "
                                "download)"),
                            pagina);
    autorizacao->addWidget(wwdbgrdAutorizacao, 0, 0, 1, 4);
    autorizacao->addWidget(nota, 1, 0, 1, 2);
    autorizacao->addWidget(btnAdicionarDoc, 1, 2);
    autorizacao->addWidget(btnRemoverDoc, 1, 3);
    autorizacao->setRowStretch(0, 1);
}

void TfrmParametros::carregaFiliais()
{
    auto *filial = qobject_cast<QComboBox *>(editor(QStringLiteral("NFE_COD_DIV")));
    auto *uf = qobject_cast<QComboBox *>(editor(QStringLiteral("UF_EMISSAO")));
    filial->clear();
    uf->clear();
    QSqlQuery q = db_.exec(lit("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                               " ORDER BY COD_DIV"),
                           {db::currentCompany()});
    while (q.next())
        filial->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    QSqlQuery e = db_.exec(lit("SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"));
    while (e.next())
        uf->addItem(e.value(0).toString().trimmed(), e.value(0).toString().trimmed());
}

void TfrmParametros::FormShow()
{
    using namespace parametrosui;
    try {
        carregaFiliais();
        QStringList colunas;
        for (const auto &c : kLista)
            colunas << lit(c.second);
        // Only the current company's branches; the secrets are never read here.
        QSqlQuery q = db_.exec(lit("SELECT ") + colunas.join(lit(", ")) +
                                   lit(" FROM NFE_PARAMETROS WHERE NFE_COD_DIV IN (SELECT COD_DIV"
                                       " FROM TDIVISAO WHERE COD_EMP = ?) ORDER BY NFE_COD_DIV"),
                               {db::currentCompany()});
        dbGridMain->setRowCount(0);
        while (q.next()) {
            const int linha = dbGridMain->rowCount();
            dbGridMain->insertRow(linha);
            for (int i = 0; i < colunas.size(); ++i) {
                const QVariant v = q.value(i);
                const QString texto = colunas[i] == QLatin1String("TIPO_IMP_DANFE")
                                          ? descricaoTipoImp(v)
                                          : v.toString().trimmed();
                auto *item = new QTableWidgetItem(texto);
                item->setData(Qt::UserRole, q.value(0));
                dbGridMain->setItem(linha, i, item);
            }
        }
        if (dbGridMain->rowCount() > 0)
            dbGridMain->selectRow(0);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    modoEdicao(Estado::Navegando);
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmParametros::modoEdicao(Estado estado)
{
    estado_ = estado;
    const bool editando = estado != Estado::Navegando;
    actNovo->setEnabled(!editando);
    actAlterar->setEnabled(!editando && dbGridMain->rowCount() > 0);
    actSalvar->setEnabled(editando);
    actCancelar->setEnabled(editando);
    dbGridMain->setEnabled(!editando);
    for (QWidget *e : std::as_const(editores_))
        e->setEnabled(editando);
    // The branch is the row's key: chosen when inserting only.
    editor(QStringLiteral("NFE_COD_DIV"))->setEnabled(estado == Estado::Inserindo);
    wwdbgrdAutorizacao->setEnabled(editando);
    btnAdicionarDoc->setEnabled(editando);
    btnRemoverDoc->setEnabled(editando);
}

void TfrmParametros::limpaEdicao()
{
    using namespace parametrosui;
    lidos_.clear();
    for (const Campo &c : kCampos) {
        QWidget *w = editor(lit(c.coluna));
        const QString padrao = c.padrao ? lit(c.padrao) : QString();
        if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(padrao == QLatin1String("S"));
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentIndex(padrao.isEmpty() ? (c.tipo == 'F' ? 0 : -1)
                                                    : combo->findData(padrao));
        else if (auto *d = qobject_cast<QDateEdit *>(w))
            d->setDate(padrao.isEmpty() ? QDate::currentDate()
                                        : QDate::fromString(padrao, Qt::ISODate));
        else if (auto *l = qobject_cast<QLineEdit *>(w))
            l->setText(padrao);
    }
    wwdbgrdAutorizacao->setRowCount(0);
}

int TfrmParametros::filialSelecionada() const
{
    const int linha = dbGridMain->currentRow();
    return linha < 0 || !dbGridMain->item(linha, 0)
               ? 0
               : dbGridMain->item(linha, 0)->data(Qt::UserRole).toInt();
}

void TfrmParametros::carregaLinha(int filial)
{
    using namespace parametrosui;
    limpaEdicao();
    QStringList colunas;
    for (const Campo &c : kCampos)
        if (c.tipo != 'S')
            colunas << lit(c.coluna);
    QSqlQuery q = db_.exec(lit("SELECT ") + colunas.join(lit(", ")) +
                               lit(" FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"),
                           {filial});
    if (!q.next())
        throw Error(lit("Parâmetros da filial não encontrados."));
    for (const Campo &c : kCampos) {
        if (c.tipo == 'S')
            continue;
        QWidget *w = editor(lit(c.coluna));
        const QVariant v = q.value(lit(c.coluna));
        lidos_.insert(lit(c.coluna), v);
        const QString texto = v.toString().trimmed();
        if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(texto == QLatin1String("S"));
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setCurrentIndex(c.tipo == 'F' ? combo->findData(v.toInt())
                                                 : combo->findData(texto));
        else if (auto *d = qobject_cast<QDateEdit *>(w))
            d->setDate(v.toDate().isValid() ? v.toDate() : v.toDateTime().date());
        else if (auto *l = qobject_cast<QLineEdit *>(w))
            l->setText(texto);
    }
    QSqlQuery p = db_.exec(lit("SELECT DOC, DESCRICAO FROM NFE_AUTORIZACAO WHERE COD_EMP = ?"
                               " AND COD_DIV = ? ORDER BY DOC"),
                           {db::currentCompany(), filial});
    while (p.next()) {
        const int linha = wwdbgrdAutorizacao->rowCount();
        wwdbgrdAutorizacao->insertRow(linha);
        wwdbgrdAutorizacao->setItem(linha, 0,
                                    new QTableWidgetItem(p.value(0).toString().trimmed()));
        wwdbgrdAutorizacao->setItem(linha, 1,
                                    new QTableWidgetItem(p.value(1).toString().trimmed()));
    }
}

void TfrmParametros::actNovoExecute()
{
    if (editando())
        return;
    limpaEdicao();
    modoEdicao(Estado::Inserindo);
    pgcPrincipal->setCurrentIndex(1);
    stbPainel0->setText(lit("Novo"));
}

void TfrmParametros::actAlterarExecute()
{
    if (editando() || filialSelecionada() <= 0)
        return;
    try {
        carregaLinha(filialSelecionada());
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    modoEdicao(Estado::Alterando);
    pgcPrincipal->setCurrentIndex(1);
    stbPainel0->setText(lit("Alterar"));
}

QVariantMap TfrmParametros::valores() const
{
    using namespace parametrosui;
    QVariantMap v;
    for (const Campo &c : kCampos) {
        QWidget *w = editor(lit(c.coluna));
        if (auto *b = qobject_cast<QCheckBox *>(w)) {
            v.insert(lit(c.coluna), b->isChecked() ? lit("S") : lit("N"));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const QVariant dado = combo->currentData();
            v.insert(lit(c.coluna), !dado.isValid()                  ? QVariant()
                                    : c.tipo == 'I' || c.tipo == 'F' ? QVariant(dado.toInt())
                                                                     : dado);
        } else if (auto *d = qobject_cast<QDateEdit *>(w)) {
            v.insert(lit(c.coluna), d->date());
        } else if (auto *l = qobject_cast<QLineEdit *>(w)) {
            const QString texto = l->text();
            v.insert(lit(c.coluna),
                     c.tipo == 'N' && texto.trimmed().isEmpty() ? QVariant() : QVariant(texto));
        }
    }
    return v;
}

void TfrmParametros::actSalvarExecute()
{
    if (!editando())
        return;
    QList<PessoaAutorizadaNFe> pessoas;
    for (int i = 0; i < wwdbgrdAutorizacao->rowCount(); ++i) {
        const auto texto = [this, i](int coluna) {
            const QTableWidgetItem *item = wwdbgrdAutorizacao->item(i, coluna);
            return item ? item->text().trimmed() : QString();
        };
        if (!texto(0).isEmpty() || !texto(1).isEmpty())
            pessoas << PessoaAutorizadaNFe{texto(0), texto(1)};
    }
    const QVariantMap v = valores();
    const bool inserindo = estado_ == Estado::Inserindo;
    if (const auto falha = ValidaParametrosNFe(db_, v, inserindo, pessoas)) {
        MensagemSistema(falha->mensagem, QString(QLatin1Char(falha->tipo)));
        for (int i = 1; i < pgcPrincipal->count(); ++i)
            if (!falha->pagina.isEmpty() &&
                pgcPrincipal->tabText(i).remove(QLatin1Char('&')).contains(falha->pagina))
                pgcPrincipal->setCurrentIndex(i);
        return;
    }
    try {
        SalvaParametrosNFe(db_, v, inserindo, pessoas, lidos_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    FormShow();
    stbPainel0->setText(lit("Gravado"));
}

void TfrmParametros::actCancelarExecute()
{
    if (!editando())
        return;
    limpaEdicao();
    FormShow();
    stbPainel0->setText(lit("Cancelado"));
}

void TfrmParametros::actTestarEmailExecute()
{
    const auto texto = [this](const char *coluna) {
        auto *l = qobject_cast<QLineEdit *>(editor(lit(coluna)));
        return l ? l->text() : QString();
    };
    auto *cripto = qobject_cast<QComboBox *>(editor(QStringLiteral("EMAIL_CRIPTOGRAFIA")));
    const int filial = editando() ? qobject_cast<QComboBox *>(editor(QStringLiteral("NFE_COD_DIV")))
                                        ->currentData()
                                        .toInt()
                                  : filialSelecionada();
    try {
        const QPair<QString, char> r =
            TestaEmailParametrosNFe(db_, filial, texto("HOST"), texto("USUARIO"), texto("PASSWORD"),
                                    texto("PORTA_EMAIL").toInt(), cripto->currentData().toString());
        MensagemSistema(r.first, QString(QLatin1Char(r.second)));
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TfrmParametros::btnAdicionarDocClick()
{
    if (!editando())
        return;
    const int linha = wwdbgrdAutorizacao->rowCount();
    wwdbgrdAutorizacao->insertRow(linha);
    wwdbgrdAutorizacao->setItem(linha, 0, new QTableWidgetItem);
    wwdbgrdAutorizacao->setItem(linha, 1, new QTableWidgetItem);
    wwdbgrdAutorizacao->setCurrentCell(linha, 0);
}

void TfrmParametros::btnRemoverDocClick()
{
    if (editando() && wwdbgrdAutorizacao->currentRow() >= 0)
        wwdbgrdAutorizacao->removeRow(wwdbgrdAutorizacao->currentRow());
}

} // namespace tarvo::nfe
