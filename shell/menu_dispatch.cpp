/*
 * Turns a user's rights into a menu tree, and a chosen catalogue key into a plan of steps, without
 * opening any window itself. ConsultaMenuUsuario reads the rows; MontaMenuUsuario nests them,
 * relying on the order the query gave, and takes images from ImagemMenu. Once a routine is chosen,
 * PlanejaAbertura reads its catalogue row afresh, checks the right and matches the caption against
 * the fixed table. For the resulting steps, GravaUsoRotina writes the usage log, while
 * EnderecoRotina and EnderecoPermitido find and vet browser addresses. The image table and the
 * routine table are built on first use and then shared.
 */
#include "shell/menu_dispatch.h"

#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/schema.h"

#include <QSettings>
#include <QSqlQuery>

#include <array>

namespace tarvo::shell {

namespace {

// The menu query, the catalogue lookup and the right check all use this product, so a row offered
// in the menu is looked up by the same rule when it is opened.
constexpr int produtoErp = 1;
const QString sim = QStringLiteral("S");

// The catalogue columns both queries read, after the key.
const QString colunasCatalogo =
    QStringLiteral("M.SISTEMA, M.MENU, M.ITEM, M.DESCRICAO, M.FORMUL, M.BPL, M.WEB, M.USO_WEB");

// Reads by position, so the indexes here must follow the order of colunasCatalogo: 0 to 2 are the
// key and 3 to 7 the caption, form class, BPL and the two web flags. Texts are trimmed because the
// caption and the flags are later compared for exact equality.
LinhaMenu leLinha(const QSqlQuery &q)
{
    LinhaMenu l;
    l.chave = {q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()};
    l.descricao = q.value(3).toString().trimmed();
    l.classe = q.value(4).toString().trimmed();
    // Only NULL means "no BPL"; a blank but non-null value still counts as set.
    l.temBpl = !q.value(5).isNull();
    l.web = q.value(6).toString().trimmed();
    l.usoWeb = q.value(7).toString().trimmed();
    return l;
}

using TabelaImagens = std::array<std::array<int, 26>, 26>;

// Each list gives one menu's images by item number, starting at item 0, the menu itself. For
// example, menu 1 has 26 for its own node, 31 for item 1 and 0 for item 2. Whatever is not listed
// keeps the 0 of the initial fill.
TabelaImagens montaImagens()
{
    TabelaImagens t{};
    // The writes are not range checked: a menu number must stay below 26 and a list may hold at
    // most 26 values.
    const auto menu = [&t](int m, std::initializer_list<int> valores) {
        int item = 0;
        for (int v : valores)
            t[m][item++] = v;
    };
    menu(1, {26, 31, 0, 38, 35, 32, 34, 33, 37, 5, 2, 36, 63, 96, 97});
    menu(2, {21, 45, 46, 47, 48, 49});
    menu(3, {23, 51, 52, 53, 54, 60});
    menu(4, {25, 56, 57, 58, 59});
    // The −1 entries (items 5 and 7 to 10) are not the same as unlisted items: −1 makes
    // MontaMenuUsuario apply a default, whereas item 11 onwards yields a plain 0.
    menu(5, {58, 27, 26, 34, 25, -1, 28, -1, -1, -1, -1});
    menu(6, {24, 22, 21, -1, 23, -1, 42, 43, 44, 73, 83, 84, 95, 98});
    menu(7, {59, 61, 62});
    menu(8, {62, 64, 65, 72});
    menu(9, {63, 66, 67, 68, 69});
    menu(10, {65, 74, 76, 75});
    menu(11, {64, 70, 71, 72});
    menu(12, {66, 69, 78, 26, 34, 32, 99});
    menu(13, {67, 79, 80, 81, 82});
    menu(14, {68, 85});
    menu(15, {71, 86});
    menu(16, {72, 89, 87});
    menu(17, {73, 90, 94, 92});
    return t;
}

constexpr int menuSemGrupo = 6;
constexpr int imagemItemPadrao = 2;

} // namespace

QList<LinhaMenu> ConsultaMenuUsuario(db::Database &db, int company, int user)
{
    // The values are bound by position, and sameTextCondition brings a placeholder of its own, so
    // the system name must stay third in the list. The ORDER BY matters beyond display: it puts
    // each item 0 header ahead of its routines, which MontaMenuUsuario depends on.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ") + colunasCatalogo +
            QStringLiteral(" FROM TUSUARIOS_MENU UM"
                           " INNER JOIN TMENU M ON (M.SISTEMA = UM.SISTEMA AND M.MENU = UM.MENU"
                           " AND M.ITEM = UM.ITEM)"
                           " WHERE UM.COD_EMPRESA = ? AND UM.COD_USER = ? AND ") +
            app::sameTextCondition(QStringLiteral("UM.SISTEMA")) +
            QStringLiteral(" AND M.ROTINA_VISIVEL = ? AND M.USO_ERP = ? AND M.PRODUTO = ?"
                           " AND M.DESCRICAO <> ?"
                           " ORDER BY UM.SISTEMA, UM.MENU, UM.ITEM"),
        {company, user, app::sistemaPrincipal(), sim, sim, produtoErp,
         QStringLiteral("Integração")});
    QList<LinhaMenu> linhas;
    while (q.next())
        linhas.append(leLinha(q));
    return linhas;
}

int ImagemMenu(int menu, int item)
{
    // Built once, on the first call; the initialisation of a local static is thread-safe.
    static const TabelaImagens tabela = montaImagens();
    // The array's operator[] does not check its index, so a catalogue row numbered beyond the
    // table has to be caught here.
    if (menu < 0 || menu > 25 || item < 0 || item > 25)
        return 0;
    return tabela[menu][item];
}

// Works in one pass: a header opens a new current node, and the routines after it are appended
// there until the next header. A routine whose own header is absent therefore lands under the
// previous header.
QList<NoMenu> MontaMenuUsuario(const QList<LinhaMenu> &linhas)
{
    QList<NoMenu> raiz;
    // An index rather than a pointer, because appending to raiz may move its nodes.
    int atual = -1; // index in raiz of the current menu node
    for (const LinhaMenu &linha : linhas) {
        const int imagem = ImagemMenu(linha.chave.menu, linha.chave.item);
        if (linha.chave.item != 0) {
            // Only a negative image takes the default 2; an unlisted routine keeps 0.
            NoMenu no{linha, imagem < 0 ? imagemItemPadrao : imagem, {}};
            if (atual < 0)
                raiz.append(no);
            else
                raiz[atual].filhos.append(no);
            continue;
        }
        // Skipping the header leaves atual unchanged, which is what sends the routines of menu 6
        // to the preceding group.
        if (linha.chave.menu == menuSemGrupo)
            continue;
        // Counts headers only, as loose routines may also sit at the root: with one loose routine
        // and two groups in raiz, the next group counts 2, not 3.
        int grupos = 0;
        for (const NoMenu &n : raiz)
            grupos += n.linha.chave.item == 0 ? 1 : 0;
        // A group without an image of its own takes the index of its position among groups.
        raiz.append(NoMenu{linha, imagem < 0 ? grupos : imagem, {}});
        atual = int(raiz.size()) - 1;
    }
    return raiz;
}

// The helper lambdas below set the kind of each row and whether its use is logged. The returned
// reference stays valid because the list is a static local.
const QList<RotinaFixa> &TabelaRotinasFixas()
{
    using T = TipoRotinaFixa;
    // The uso argument becomes gravaUso; rows passing false, such as "Logística", open without a
    // usage-log row from GravaUsoRotina.
    const auto s = [](const char16_t *d, const char16_t *alvo, bool uso = true) {
        return RotinaFixa{QString::fromUtf16(d), T::Unica, QString::fromUtf16(alvo), uso, {}};
    };
    const auto m = [](const char16_t *d, const char16_t *alvo) {
        return RotinaFixa{QString::fromUtf16(d), T::Modal, QString::fromUtf16(alvo), true, {}};
    };
    // Rows of this kind and the dashboards below are never marked for the usage log.
    const auto f = [](const char16_t *d, const char16_t *alvo) {
        return RotinaFixa{QString::fromUtf16(d), T::ModalNova, QString::fromUtf16(alvo), false, {}};
    };
    const auto d = [](const char16_t *desc, const char16_t *alvo, const char16_t *unidade) {
        return RotinaFixa{QString::fromUtf16(desc), T::Painel, QString::fromUtf16(alvo), false,
                          QString::fromUtf16(unidade)};
    };
    const auto a = [](const char16_t *desc, const char16_t *acao) {
        return RotinaFixa{QString::fromUtf16(desc), T::Acao, QString::fromUtf16(acao), true, {}};
    };
    // The target stored here is a key, not an address; EnderecoRotina resolves it when the routine
    // is opened.
    const auto url = [](const char16_t *desc, const char16_t *chave) {
        return RotinaFixa{
            QString::fromUtf16(desc), T::Endereco, QString::fromUtf16(chave), true, {}};
    };
    // Captions must equal the trimmed catalogue caption character for character, including case
    // and accents, since PlanejaAbertura compares them with ==. A caption renamed on one side only
    // no longer produces a fixed step.
    static const QList<RotinaFixa> tabela{
        s(u"Cond. Pagto", u"TfrmCPG"),
        s(u"CFO", u"TfrmCFO"),
        s(u"Clientes", u"TfrmCliente"),
        s(u"Fornecedores", u"TfrmFornecedores"),
        s(u"Cidades", u"TfrmCidades"),
        s(u"Atividades", u"TfrmAtividades"),
        s(u"Logística", u"TfrmMnuItinerario", false),
        s(u"Bancos", u"TfrmBancos"),
        s(u"Apoio - Browser", u"TfrmApoioBrowser"),
        s(u"Cart.Cobrança", u"TfrmCarteiraCobranca"),
        s(u"Param.Boletos", u"TfrmParametrosBoleto"),
        s(u"PCP", u"TfrmMnuPCP"),
        s(u"Depto Pessoal", u"TfrmMnuDpPessoal", false),
        s(u"Tesouraria", u"TfrmMnuTesouraria", false),
        s(u"Cobrança", u"TfrmMnuRomaCob", false),
        s(u"Empresa", u"TfrmEmpresas"),
        s(u"Filial", u"TfrmFiliais"),
        s(u"Usuários", u"TfrmUsuarios"),
        s(u"Param. Sistema", u"TF_param"),
        m(u"Atualizações", u"TfrmFRAtualizacao"),
        s(u"Backup", u"TfrmBackup"),
        s(u"Auditoria de Acesso", u"TfrmAuditoria"),
        s(u"Estados", u"TfrmEstados"),
        s(u"Ressarcimentos", u"TfrmMnuRessarcimentos"),
        s(u"Obrigações Acessórias", u"TfrmMnuObrigAcessorias"),
        s(u"Verba Comercial", u"TfrmMnuVBComercial"),
        s(u"Caixa e Bancos", u"TfrmMnuCaixaeBancos"),
        s(u"ZodeZev", u"TfrmMnuCodeBar"),
        s(u"Departamento Pessoal", u"TfrmMnuDepartamentoPessoal"),
        s(u"Parceiros Fiscais", u"TfrmMnuParceirosFiscais"),
        f(u"Distribuição", u"TfrmMonitorDistrib"),
        f(u"Captura", u"TfrmMonitorCaptura"),
        f(u"Monitor Automático", u"TfrmMonitoramento"),
        s(u"Administração AFV", u"TfrmMnuAdmAFV"),
        m(u"Tarvo - Query", u"TfrmRyQuery"),
        m(u"Configuração de Alertas", u"TfrmRyAlertas"),
        s(u"Assistente de Boletos", u"TfrmAssistenteConfigCarteiraCobranca"),
        s(u"Redes", u"TfrmRedes"),
        s(u"Grupo Econômico", u"TfrmGrupoEconomico"),
        d(u"Dashboard - Vendas", u"TfrmDashboardVendas", u"UF_frmDashboardVendas"),
        d(u"Dashboard - PCP", u"TfrmDashboardPCP", u"UF_frmDashboardPCP"),
        s(u"Carregamento", u"TfrmPECarregamento"),
        s(u"Encerramento", u"TfrmPEEncerramento"),
        s(u"Parâmetros", u"TfrmPEParametros"),
        s(u"Formação de Custos", u"TfrmCusto"),
        d(u"Dashboard - Custo", u"TfrmDashboardCusto", u"UF_frmDashboardCusto"),
        s(u"Custo Industrial", u"TfrmGeraCustos"),
        s(u"ZoR2E - Gerenciamento", u"TfrmECGerenciamento"),
        s(u"ZoR2E - Parâmetros", u"TfrmECParam"),
        s(u"DoD2O - Parâmetros", u"TfrmB2BParametros"),
        s(u"DoD2O - Ativação Logins", u"TfrmB2BAtivLogins"),
        s(u"DoD2O - Gerenciamento", u"TfrmB2BGerenciamento"),
        s(u"Unilever - Parâmetros", u"TfrmParamUnilever"),
        a(u"Gerar NFe", u"actGerarExecute"),
        a(u"DANFE", u"actImpressaoDANFEExecute"),
        a(u"Carta de Correção", u"actCartaCorrecaoExecute"),
        // The status the header's icon asks, from the system menu's row too.
        a(u"Status da SEFAZ", u"actStatusExecute"),
        m(u"Distribuir NFe", u"TfrmDistribuicaoNfe"),
        s(u"Balanças", u"TfrmBalancas"),
        s(u"Validador de Dados", u"TfrmValidadorDados"),
        url(u"Base de Conhecimento", EnderecoBaseConhecimento),
        s(u"Administração Varejo", u"TfrmMnuVarejoPDV"),
        url(u"Conciliação Cartões", EnderecoConciliacaoCartoes),
        url(u"App Conferência - Estoques", EnderecoAppConferencia),
        url(u"Supervisor de Vendas", EnderecoAppSupervisor),
        url(u"Catálogo de Produtos", EnderecoAppCatalogo),
        s(u"Novidades das Versões", u"TfrmNovidadesVersoes"),
    };
    return tabela;
}

// The result tells three endings apart: encontrada false when no visible row has the key,
// permitida false when the right is missing, and otherwise the steps. The step list can be empty
// even for a permitted routine, when it has neither a BPL nor a fixed-table row.
PlanoAbertura PlanejaAbertura(db::Database &db, const ContextoAbertura &ctx,
                              const ChaveRotina &chave)
{
    PlanoAbertura plano;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ") + colunasCatalogo + QStringLiteral(" FROM TMENU M WHERE ") +
            app::sameTextCondition(QStringLiteral("M.SISTEMA")) +
            QStringLiteral(" AND M.MENU = ? AND M.ITEM = ? AND M.ROTINA_VISIVEL = ?"
                           " AND M.USO_ERP = ? AND M.PRODUTO = ?"),
        {chave.sistema, chave.menu, chave.item, sim, sim, produtoErp});
    if (!q.next())
        return plano;
    plano.encontrada = true;
    // Filled before the right is checked, so a refused plan still carries the caption that
    // MensagemSemAcesso needs.
    plano.linha = leLinha(q);
    plano.permitida = app::UsuarioTemAcessoItemMenu(db, ctx.company, ctx.user, produtoErp,
                                                    chave.menu, chave.item, chave.sistema, sim);
    if (!plano.permitida)
        return plano;

    const LinhaMenu &l = plano.linha;
    // The portal replaces every other step, but only when both flags are "S" and an address is
    // configured. With a blank address the same routine falls through to its class and fixed rows.
    if (l.usoWeb == sim && l.web == sim && !ctx.enderecoPortal.trimmed().isEmpty()) {
        plano.passos.append({PassoAbertura::Tipo::Portal, {}, {}});
        return plano;
    }
    if (l.temBpl)
        plano.passos.append({PassoAbertura::Tipo::Classe, l.classe, {}});
    // There is no break: the class step and each matching row are all kept, class first.
    for (const RotinaFixa &fixa : TabelaRotinasFixas())
        if (fixa.descricao == l.descricao)
            plano.passos.append({PassoAbertura::Tipo::Fixa, {}, fixa});
    return plano;
}

QString MensagemSemAcesso(const QString &descricao)
{
    return QStringLiteral("Usuário sem acesso à rotina %1.").arg(descricao);
}

void GravaUsoRotina(db::Database &db, const ContextoAbertura &ctx, const PassoAbertura &passo)
{
    // Portal and class steps write nothing here, whatever the routine.
    if (passo.tipo == PassoAbertura::Tipo::Fixa && passo.fixa.gravaUso)
        app::GravaAuditoriaRotina(db, ctx.nomeUsuario, passo.fixa.descricao);
}

QString EnderecoRotina(db::Database &db, int company, const QString &chave)
{
    QString endereco;
    // Only these two keys may become a column name, because a column cannot be bound as a
    // parameter and is joined into the SQL text.
    const bool daEmpresa = chave == QString::fromUtf16(EnderecoConciliacaoCartoes) ||
                           chave == QString::fromUtf16(EnderecoAppConferencia);
    // The column name is one of the two fixed keys above and must be in the schema catalogue.
    if (daEmpresa && db::hasColumn(QStringLiteral("TPARAMETROS"), chave))
        endereco = db.scalar(QStringLiteral("SELECT ") + chave +
                                 QStringLiteral(" FROM TPARAMETROS WHERE COD_EMP = ?"),
                             {company})
                       .toString()
                       .trimmed();
    // Reached by setting-only keys and by URL_APP_CONF when the company value is blank.
    // URL_CONC_CART is excluded, so without a company value its address stays empty.
    if (endereco.isEmpty() && chave != QString::fromUtf16(EnderecoConciliacaoCartoes)) {
        QSettings ini(db::TRyConnectionConfig::IniFilePath(), QSettings::IniFormat);
        endereco = ini.value(QStringLiteral("Enderecos/") + chave).toString().trimmed();
    }
    return endereco.left(501);
}

bool EnderecoPermitido(const QUrl &url)
{
    // Text without a scheme parses as a path with no host and is refused, as is the empty string,
    // which is not a valid QUrl.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    return esquema == QLatin1String("http") || esquema == QLatin1String("https");
}

} // namespace tarvo::shell
