/*
 * Carries out one capture run: it reads the web service's settings, then takes each selected
 * handheld and, kind by kind, lists its files, posts them and has the posted ones renamed at the
 * service. Counters, captured orders and log lines build up in members over all handhelds, are
 * cleared when a run starts and are read when it is closed, so one object serves one run at a
 * time. Failures are caught around a single file, listing or handheld and become "E" lines, which
 * lets the rest go on. Such a line also marks the run as failed, unless marcaErro_ is off.
 */
#include "salesforce/capture/execucao_captura.h"

#include "framework/app/email_usuario.h"
#include "framework/app/job_runner.h"
#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/db/database.h"
#include "salesforce/capture/fabricante_exclusivo.h"
#include "salesforce/capture/nao_venda.h"
#include "salesforce/capture/pre_cadastro.h"
#include "salesforce/shared/roravarevid_util.h"
#include "salesforce/shared/rotinas_pda.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QUrl>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

// The texts are separate because they can differ: orders are "PED" to the service, "Pedido" in
// messages and "Pedidos" in the kind box.
struct ExecucaoCaptura::Tipo {
    QString codigo;   // the web service's kind
    QString palavra;  // the kind's word in the log
    QString escolha;  // the kind box's item that takes it
    TipoArquivoCaptura arquivo;
};

namespace {

// A null column gives an empty text, and padding is removed so that comparisons such as == "S"
// hold.
QString textoColuna(const QSqlQuery &q, int i)
{
    return q.value(i).toString().trimmed();
}

} // namespace

QList<PdaCaptura> SelecionaPDAs(db::Database &db, int empresa, int usuario,
                                const QString &filtro)
{
    // HABVISSUPER narrows the list only when it is 'S': the seller's supervisor must then be among
    // those listed for the user. MAX over no row is null, which COALESCE turns into 'N', so a user
    // without a row there is not narrowed.
    QString sql =
        u"SELECT P.ID_PDA, P.MODELO, P.DIRTEMPDOWNLOADPDB, P.FTP_SINCRON, P.HAB_PRONTA_ENTREGA,"
        " P.FIL_PRONTA_ENTREGA, P.COD_TRAT_FISC_ESTADO, P.COD_TRAT_FISC_FORA_ESTADO, P.TIPO_SO,"
        " P.HAB_CX_VDR, P.MODELO_CAPTA_PD FROM PDAS_PDA P INNER JOIN VD_VENDEDOR V"
        " ON V.COD_EMP = P.COD_EMP AND V.ID_PDA = P.ID_PDA WHERE P.COD_EMP = ? AND P.ATIVO = 'S'"
        " AND (COALESCE((SELECT MAX(U.HABVISSUPER) FROM TUSUARIOS U WHERE U.COD_EMPRESA = ?"
        " AND U.COD_USER = ?), 'N') <> 'S' OR V.COD_SUP_VDA IN (SELECT S.COD_SUPVDA FROM"
        " TUSUARIOS_VISSUPER S WHERE S.COD_EMP = ? AND S.COD_USER = ?))"_s;
    // One value for each "?" in the order of the text: handheld's company, then company and user
    // for each of the two subqueries. The filter's value must come last, as its condition does.
    QVariantList p{empresa, empresa, usuario, empresa, usuario};
    if (!filtro.trimmed().isEmpty()) {
        sql += u" AND P.ID_PDA = ?"_s;
        p << filtro.trimmed();
    }
    sql += u" ORDER BY P.ID_PDA"_s;
    QSqlQuery q = db.exec(sql, p);
    QList<PdaCaptura> out;
    while (q.next()) {
        // The numbers are positions in the SELECT list, so a new column belongs at its end.
        // Columns 5 to 7 are read last because designated initializers must follow the order of
        // the struct's members. The folder is left untrimmed, as capturaPda has it checked later.
        PdaCaptura pda{.idPda = textoColuna(q, 0),
                       .modelo = textoColuna(q, 1),
                       .pastaPdb = q.value(2).toString(),
                       .ftpSincron = textoColuna(q, 3),
                       .habProntaEntrega = textoColuna(q, 4),
                       .tipoSo = textoColuna(q, 8),
                       .habCxVdr = q.value(9).isNull() ? u"N"_s : textoColuna(q, 9),
                       .modeloCaptaPd = textoColuna(q, 10),
                       .filProntaEntrega = q.value(5).toInt(),
                       .tratFiscEstado = q.value(6).toInt(),
                       .tratFiscForaEstado = q.value(7).toInt()};
        out.append(pda);
    }
    return out;
}

// "A.XML; B.XML" gives two names. A blank is a separator too, so a name that contains one comes
// out as two.
QStringList SeparaListaArquivos(const QString &lista)
{
    static const QRegularExpression separador(u"[;\\s]+"_s);
    return lista.split(separador, Qt::SkipEmptyParts);
}

QString EnderecoSemCredenciais(const QString &url)
{
    QUrl u(url);
    // An address without user information is returned character for character, not in the form
    // QUrl would write it.
    if (!u.isValid() || u.userInfo().isEmpty())
        return url;
    u.setUserInfo(QString());
    return u.toString();
}

ExecucaoCaptura::ExecucaoCaptura(db::Database &db, SaidaCaptura &saida) : db_(db), saida_(saida)
{
}

// The postings reach the run's log through this override, since they are given *this as their
// output. Its arguments are in the opposite order to those of linha.
void ExecucaoCaptura::AdicionaLinhaLog(const QString &texto, const QString &tipo)
{
    linha(tipo, texto);
}

// Every line meant for the log file must come through here; what goes straight to saida_ is shown
// but not recorded.
void ExecucaoCaptura::linha(const QString &tipo, const QString &texto)
{
    // The service's own texts may carry its address; never its credentials.
    static const QRegularExpression credenciais(u"([A-Za-z][A-Za-z0-9+.-]*://)[^/@\\s]+@"_s);
    QString t = texto;
    // What stands between "://" and "@" is dropped and the scheme is put back by \1. The pattern
    // stops at a "/", so an "@" further along in a path is left alone.
    t.replace(credenciais, u"\\1"_s);
    log_ << t.trimmed();
    // The flag is only ever raised here; executa clears it by resetting estado_.
    if (marcaErro_ && tipo.trimmed() == u"E")
        estado_.ErroNaCaptura = true;
    saida_.AdicionaLinhaLog(t, tipo);
}

ResultadoCaptura ExecucaoCaptura::executa(const OpcoesCaptura &o, jobs::JobControl *controle)
{
    ResultadoCaptura r;
    // Everything a run accumulates is cleared, so the same object can run again without carrying
    // over counts, orders or lines.
    controle_ = controle;
    progresso_ = ProgressoCaptura{};
    estado_ = EstadoCaptura{};
    caixa_ = ContadoresCaixaVendedor{};
    marcaErro_ = true;
    log_.clear();
    // The only return before fecha: no log file is written and no mail sent, and the caller shows
    // the message.
    if (o.filial <= 0) {
        r.mensagem = u"Informe a Filial"_s;
        return r;
    }
    r.executada = true;
    // One moment for the report's heading and the log file; the start and end lines read the clock
    // themselves.
    const QDateTime quando = o.quando.isValid() ? o.quando : QDateTime::currentDateTime();
    try {
        linha(u"I"_s, u"Hora Inicio Captura: "_s + QTime::currentTime().toString(u"HH:mm:ss"_s));
        if (!VerificaDireitoCapturaPda(db_, o.empresa, o.codUsuario))
            throw Error(QString::fromUtf8("Usuário sem direito à captura de pedidos."));
        QSqlQuery c = db_.exec(u"SELECT URL_WEBService1, ID_AUTENTICACAO_CLI, ORIGEM_ARQUIVO,"
                               " HAB_CAPTURA_WEBSERVICE FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                               {o.empresa});
        // Without a configuration row the settings are all empty, `ws` included, and the run ends
        // in the "E" line below.
        const bool temConfig = c.next();
        url_ = temConfig ? textoColuna(c, 0) : QString();
        idAutenticacao_ = temConfig ? textoColuna(c, 1) : QString();
        origemArquivo_ = temConfig ? PastaGravada(c.value(2).toString(), u"ORIGEM_ARQUIVO"_s)
                                   : QString();
        const QString ws = temConfig ? textoColuna(c, 3) : QString();
        // Let go before the postings: a read left open makes SQLite's BEGIN IMMEDIATE fail at
        // once while another connection writes, instead of waiting for it.
        c.finish();
        if (ws != u"S") {
            // Only the web service carries files here: an FTP installation captures nothing.
            linha(u"E"_s, QString::fromUtf8("Captura via FTP não disponível nesta instalação"));
        } else {
            const QList<PdaCaptura> pdas =
                SelecionaPDAs(db_, o.empresa, o.codUsuario,
                              o.textoPda == u"Todos" ? QString() : o.textoPda.section(u'-', 0, 0));
            progresso_.pdas = int(pdas.size());
            if (controle_)
                controle_->setMaximum(progresso_.pdas);
            progride();
            for (const PdaCaptura &pda : pdas) {
                progresso_.textoPda = u"Capturando "_s + pda.modelo;
                progresso_.arquivos = progresso_.arquivo = 0;
                progresso_.textoTipo.clear();
                if (controle_)
                    controle_->setStatus(progresso_.textoPda);
                progride();
                capturaPda(o, pda);
                // A handheld that was skipped counts as well, so the progress reaches its maximum.
                ++progresso_.pda;
                if (controle_)
                    controle_->advance();
                progride();
            }
            if (!estado_.PedidosCapturados.isEmpty()) {
                // Its failures are its own lines; they do not make the run a failed one.
                marcaErro_ = false;
                // Runs once, after the last handheld, because it takes the orders captured from
                // all of them.
                ProcessaFabricanteExclusivo(db_, o.empresa, estado_.PedidosCapturados, *this);
                marcaErro_ = true;
            }
            linha(u"I"_s, u"Hora Fim Captura: "_s + QTime::currentTime().toString(u"HH:mm:ss"_s));
        }
    } catch (const std::exception &e) {
        linha(u"E"_s, u"Ocorreram erros durante o processo de captura. Msg Org:"_s +
                          QString::fromUtf8(e.what()));
    }
    // Outside the try, so that a run stopped by an exception still gets its report and, if
    // automatic, its mail.
    fecha(o, r, quando);
    return r;
}

// Handles one handheld. Its own failures become lines, so that the next handheld is still taken.
void ExecucaoCaptura::capturaPda(const OpcoesCaptura &o, const PdaCaptura &gravado)
{
    // The stored folder as one of this system; a handheld with a foreign one is skipped.
    PdaCaptura pda = gravado;
    try {
        pda.pastaPdb = PastaGravada(gravado.pastaPdb, u"DIRTEMPDOWNLOADPDB"_s);
    } catch (const Error &e) {
        linha(u"E"_s, u"PDA "_s + pda.idPda + u": "_s + e.message());
        return;
    }
    // The order of this list is the order of posting; the orders themselves come after all three
    // kinds.
    static const QList<Tipo> tipos{
        {u"CXVDR"_s, u"Caixa-Vendedor"_s, u"Caixa-Vendedor"_s, TipoArquivoCaptura::CaixaVendedor},
        {u"PRECLIENTES"_s, QString::fromUtf8("Pré-Clientes"), QString::fromUtf8("Pré-Clientes"),
         TipoArquivoCaptura::PreClientes},
        {u"MOTNVENDA"_s, QString::fromUtf8("Não Venda"), QString::fromUtf8("Não Venda"),
         TipoArquivoCaptura::NaoVenda}};
    const bool windows = pda.tipoSo == u"W";
    for (const Tipo &t : tipos) {
        if (o.tipo != u"Todos" && o.tipo != t.escolha)
            continue;
        // A handheld that is not Windows passes over these kinds without a line. Caixa-Vendedor
        // also needs the handheld's own switch, which SelecionaPDAs reads as "N" when null.
        if (!windows || (t.codigo == u"CXVDR" && pda.habCxVdr != u"S"))
            continue;
        capturaDocumentos(o, pda, t);
    }
    // Not limited to Windows handhelds here: capturaPedidos answers the others with an "E" line.
    if (o.tipo == u"Todos" || o.tipo == u"Pedidos")
        capturaPedidos(o, pda);
}

// Asks the service for the waiting files of one kind, giving it the folder the postings later read
// from. An exception yields an empty list, so the run goes on to the next kind.
QStringList ExecucaoCaptura::lista(const PdaCaptura &pda, const Tipo &tipo)
{
    // Declared outside the try so that the handler can add what the service answered before the
    // failure.
    QString resposta;
    try {
        auto cliente = CriaRORAVArevidUtil();
        const auto pendentes = cliente->BaixaArquivosPendentes(url_, idAutenticacao_,
                                                               pda.ftpSincron, tipo.codigo,
                                                               pda.pastaPdb);
        resposta = pendentes.resposta;
        // An answer other than success is logged but does not end the listing: names that came
        // with it are still processed.
        if (resposta != SucessoWebServicePda())
            linha(u"E"_s, u"Problemas durante consumo do WebService "_s + tipo.palavra +
                              u"! Msg. Orig.: "_s + resposta + u" Tente novamente."_s);
        QStringList nomes;
        // One entry may itself hold several names, so each is split again.
        for (const QString &n : pendentes.arquivos)
            nomes << SeparaListaArquivos(n);
        return nomes;
    } catch (const std::exception &e) {
        QString texto = u"Problemas ao obter arquivos de "_s + tipo.palavra + u"!"_s;
        if (!resposta.isEmpty() && resposta != SucessoWebServicePda())
            texto += u" Resposta WebService: "_s + resposta;
        linha(u"E"_s, texto + u". Msg. Orig.: "_s + QString::fromUtf8(e.what()) +
                          u" Tente novamente."_s);
        return {};
    }
}

// Must come before the name is joined to a folder or sent back to the service. A refused file gets
// its "E" line and is neither posted nor renamed.
bool ExecucaoCaptura::nomeAceito(const QString &nome, const Tipo &tipo)
{
    const std::optional<QString> recusa = RecusaNomeArquivoCaptura(nome, tipo.arquivo);
    if (recusa)
        linha(u"E"_s, *recusa);
    return !recusa;
}

// Called only after a successful posting, which a failure here does not undo. `ignoraErro`
// silences exceptions only; an answer other than success is logged in either case.
void ExecucaoCaptura::renomeia(const PdaCaptura &pda, const QString &arquivo,
                               const QString &palavra, bool ignoraErro)
{
    QString novo = arquivo;
    // "PED1.xml" becomes "PED1.CAP": the search ignores case, and the new ending is always in
    // capitals.
    novo.replace(u".XML"_s, u".CAP"_s, Qt::CaseInsensitive);
    QString resposta;
    try {
        resposta = CriaRORAVArevidUtil()->RenomeiaArquivo(url_, idAutenticacao_, arquivo,
                                                          pda.ftpSincron, novo);
        if (resposta != SucessoWebServicePda())
            linha(u"E"_s, u"Problemas durante consumo do WebService Renomear "_s + palavra +
                              u"! Msg. Orig.: "_s + resposta);
    } catch (const std::exception &e) {
        if (ignoraErro)
            return;
        linha(u"E"_s, u"Problemas ao renomear arquivos de "_s + palavra + u"!. Msg. Orig.: "_s +
                          QString::fromUtf8(e.what()) + u" Tente novamente."_s);
    }
}

void ExecucaoCaptura::capturaDocumentos(const OpcoesCaptura &o, const PdaCaptura &pda,
                                        const Tipo &tipo)
{
    // The postings read the folder with its separator.
    const QString pasta = QDir(pda.pastaPdb).path() + u'/';
    const QStringList arquivos = lista(pda, tipo);
    inicioTipo(int(arquivos.size()), tipo.palavra);
    // A file that fails does not stop those after it. It is not renamed, so it keeps its name at
    // the service.
    for (const QString &arquivo : arquivos) {
        // Each file counts once it is done with, posted, refused or failed.
        const auto conta = qScopeGuard([this] {
            ++progresso_.arquivo;
            progride();
        });
        if (!nomeAceito(arquivo, tipo))
            continue;
        try {
            // Each posting writes its file in one transaction, or nothing of it.
            if (tipo.arquivo == TipoArquivoCaptura::CaixaVendedor)
                ProcessaCaixaVendedor(db_, o.empresa, pasta, arquivo, pda.idPda, caixa_);
            else if (tipo.arquivo == TipoArquivoCaptura::PreClientes)
                ProcessaPreClientes(db_, o.empresa, pasta, arquivo, pda.idPda);
            else
                ProcessaNaoVenda(db_, o.empresa, pasta, arquivo, pda.idPda, o.filial);
            linha(u"OK"_s, u"Capturando "_s + tipo.palavra + u" "_s + pda.idPda + u"-"_s +
                               pda.modelo + u" - "_s + arquivo);
            linha(u"OK"_s, u"Arquivo \""_s + arquivo + u"\" capturado com sucesso."_s);
            // Comes after the "OK" lines because the file counts as captured whatever the renaming
            // gives. renomeia handles its own exceptions, so they do not show up as a capture
            // problem below.
            renomeia(pda, arquivo, tipo.palavra, false);
        } catch (const std::exception &e) {
            const QString inicio = tipo.arquivo == TipoArquivoCaptura::PreClientes
                                       ? u"Problemas ao capturar. \""_s
                                       : u"Problemas ao capturar \""_s;
            linha(u"E"_s, inicio + arquivo + u"\" ! "_s + QString::fromUtf8(e.what()) +
                              u" Tente novamente."_s);
        }
    }
}

void ExecucaoCaptura::capturaPedidos(const OpcoesCaptura &o, const PdaCaptura &pda)
{
    if (pda.tipoSo != u"W") {
        // Palm orders come only by FTP, which this installation does not open.
        linha(u"E"_s, u"Problemas ao obter arquivos de Pedido!. Msg. Orig.: "_s +
                          QString::fromUtf8("Conexão FTP não disponível.") +
                          u" Tente novamente."_s);
        return;
    }
    static const Tipo pedidos{u"PED"_s, u"Pedido"_s, u"Pedidos"_s, TipoArquivoCaptura::Pedido};
    const QStringList arquivos = lista(pda, pedidos);
    inicioTipo(int(arquivos.size()), pedidos.escolha);
    for (const QString &arquivo : arquivos) {
        const auto conta = qScopeGuard([this] {
            ++progresso_.arquivo;
            progride();
        });
        if (!nomeAceito(arquivo, pedidos))
            continue;
        // A handheld with habProntaEntrega "S" and branch 7 posts to branch 7 even if the window
        // chose 1. The folder goes in without the separator that capturaDocumentos adds.
        ArquivoCaptura a{.empresa = o.empresa,
                         .idPda = pda.idPda,
                         .arquivo = arquivo,
                         .habProntaEntrega = pda.habProntaEntrega,
                         .filial = pda.habProntaEntrega == u"S" ? pda.filProntaEntrega
                                                                : o.filial,
                         .tratFiscEstado = pda.tratFiscEstado,
                         .tratFiscForaEstado = pda.tratFiscForaEstado,
                         .tipoSo = pda.tipoSo,
                         .pasta = pda.pastaPdb,
                         .modeloCaptaPd = pda.modeloCaptaPd,
                         .usuario = o.usuario,
                         .codUsuario = o.codUsuario};
        try {
            // A new poster for each file, but all share estado_, which is how the counts and the
            // captured orders add up over files and handhelds.
            CapturaPedidosPDA captura(db_, estado_, *this);
            captura.opcoesEmail = o.opcoesEmail;
            // False means not posted, without an exception; the file then keeps its name. Once
            // posted, an exception while renaming is ignored, unlike for the other kinds.
            if (captura.posta(a))
                renomeia(pda, arquivo, pedidos.palavra, true);
        } catch (const std::exception &e) {
            linha(u"E"_s, u"Problemas ao capturar \""_s + arquivo + u"\" ! "_s +
                              QString::fromUtf8(e.what()) + u" Tente novamente."_s);
        }
    }
}

// Sends the whole progress record, so callers change its fields first and then call this.
void ExecucaoCaptura::progride()
{
    saida_.MostraProgresso(progresso_);
}

// Restarts the file counter for one kind. The total includes names that may yet be refused, since
// those are counted as done too.
void ExecucaoCaptura::inicioTipo(int arquivos, const QString &palavra)
{
    progresso_.arquivos = arquivos;
    progresso_.arquivo = 0;
    progresso_.textoTipo = u"Capturando "_s + QString::number(arquivos) + u" "_s + palavra;
    progride();
}

// Builds the text used for both the log file and the mail. It copies log_ as it stands, so it must
// be called after the run's last line.
QStringList ExecucaoCaptura::relatorio(const OpcoesCaptura &o, const QDateTime &quando) const
{
    const QString ast = app::LinhaAsteriscosLog();
    QStringList l{ast,
                  app::LinhaVersaoLog(),
                  u"PDA CAPTURA               : "_s + o.textoPda,
                  u"TIPO CAPTURA              : "_s + o.tipo,
                  QString::fromUtf8("USUÁRIO CAPTURA           : ") + o.usuario,
                  u"DATA/HORA CAPTURA         : "_s + quando.toString(u"dd/MM/yyyy HH:mm:ss"_s),
                  ast};
    const QStringList pedidos{
        u"QTD PEDIDOS ARQUIVO       : "_s + QString::number(estado_.QtdPedidosArquivo),
        u"QTD ITENS PEDIDOS ARQUIVO : "_s + QString::number(estado_.QtdItensPedidosArquivo),
        u"QTD PEDIDOS CAPTURADOS    : "_s + QString::number(estado_.QtdPedidosCapturados),
        u"QTD ITENS CAPTURADOS      : "_s + QString::number(estado_.QtdItensCapturados)};
    const QStringList titulos{
        u"QTD TITULOS ARQUIVO       : "_s + QString::number(caixa_.QtdTitulosArquivo),
        u"QTD TITULOS CAPTURADOS    : "_s + QString::number(caixa_.QtdTitulosCapturados)};
    if (o.tipo == u"Todos" || o.tipo == u"Pedidos")
        l << pedidos;
    if (o.tipo == u"Todos" || o.tipo == u"Caixa-Vendedor")
        l << titulos;
    l << ast << log_ << ast;
    return l;
}

// Closes the run in a fixed order: result flag, report, log file, mail.
void ExecucaoCaptura::fecha(const OpcoesCaptura &o, ResultadoCaptura &r, const QDateTime &quando)
{
    // Taken before the file and the mail are tried. Their failures go straight to saida_, so they
    // change neither this flag nor the report already built.
    r.erro = estado_.ErroNaCaptura;
    const QStringList linhas = relatorio(o, quando);
    // With no ORIGEM_ARQUIVO there is no place for the log file, and the report can then only go
    // out by mail.
    if (!origemArquivo_.isEmpty()) {
        try {
            r.arquivoLog = app::GravaLogExecucao(
                QDir(origemArquivo_).filePath(u"LogsCaptura"_s), u"Log_Captura"_s, linhas,
                quando);
        } catch (const std::exception &e) {
            saida_.AdicionaLinhaLog(QString::fromUtf8(e.what()), u"E"_s);
        }
    }
    if (!r.erro || !o.automatica)
        return;
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db_, o.empresa, o.codUsuario);
    // With an incomplete mail account the run ends without a mail and without a line about it.
    if (!conta.completa())
        return;
    // The user's address is both sender and recipient: he is writing to himself.
    app::EmailDoUsuario email{.remetente = conta.endereco,
                              .assunto = u"Problemas com Processo de Captura - "_s + o.tipo,
                              .corpo = linhas.join(u"\r\n"_s) + u"\r\n"_s,
                              .destinatarios = conta.endereco};
    QString erro;
    try {
        // A failure may come back in `erro` or as an exception; both end up in `erro`, so one line
        // below shows either, and emailEnviado is true only when there was neither.
        app::EnviaEmailDoUsuario(db_, o.empresa, o.codUsuario, conta, email, erro, o.opcoesEmail);
        r.emailEnviado = erro.isEmpty();
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    if (!erro.isEmpty())
        saida_.AdicionaLinhaLog(erro, u"E"_s);
}

} // namespace tarvo::salesforce
