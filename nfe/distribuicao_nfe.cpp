#include "nfe/distribuicao_nfe.h"

#include "framework/app/address_lookups.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/validators.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/nfe_cancellation.h"
#include "nfe/nfe_distribution.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_status_service.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/tdm_nfe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

namespace {

const QString kMascaraVazia = u"  /  /  "_s;
const QString kFalhaRun = u"Problemas no processo de Distribuição de NFe. Msg Orig: "_s;
const QString kSiteFabricante = u"www.tarvo.com.br"_s;

QString campo(const db::Dataset &d, const char *coluna)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(coluna));
    return f ? f->AsString().trimmed() : QString();
}

bool vazio(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

// The list's display held still while the rebuild walks it, released however the walk ends.
class ListaCongelada {
public:
    explicit ListaCongelada(db::Dataset &d) : d_(d) { d_.DisableControls(); }
    ~ListaCongelada() { d_.EnableControls(); }
    ListaCongelada(const ListaCongelada &) = delete;
    ListaCongelada &operator=(const ListaCongelada &) = delete;

private:
    db::Dataset &d_;
};

// --- The list query -------------------------------------------------------------------------

// One of the two selections of the list, its values appended to `params` in the order of its
// marks. Customer notes join TCLIENTES by the code's index (db::customerCompany: never
// analysed, every index of TCLIENTES led by the company ties with the key, and the company's
// customers were read for each invoice); notes with CPG 99 join the supplier of the same code.
QString selecaoNotas(const db::Database &db, bool fornecedor, int empresa, int filial,
                     bool vazia, bool comFiltros, const EntradasPesquisaDistribuicao &e,
                     QVariantList &params)
{
    QString sql =
        u"SELECT N.NF, N.SERIE, N.DT_EMISSAO, R.RAZAO_SOCIAL, R.CNPJ, N.NFE_CHAVEACESSO,"
        " R.EMAIL, N.NFE_ID_LOTE, N.NFE_FLAG_DISTRIB, N.NFE_NUM_RECIBO_LOTE,"
        " CASE N.NFE_STATUS WHEN '0' THEN 'Autorizado o uso da NF-e'"
        " WHEN '1' THEN 'NF-e Cancelada' WHEN '2' THEN 'Uso da NF-e Denegado'"
        " WHEN '3' THEN 'NF-e Rejeitada' END AS SITUACAO,"
        " N.COD_CLI, N.CPG, N.COD_LANC FROM NF_LANC N"_s;
    sql += fornecedor ? u" JOIN TFORNECEDOR R ON R.COD_EMP = N.COD_EMP AND R.COD_FORN = N.COD_CLI"_s
                      : u" JOIN TCLIENTES R ON "_s + db::customerCompany(db, u"R"_s) +
                            u" = N.COD_EMP AND R.COD_CLI = N.COD_CLI"_s;
    sql += u" WHERE N.COD_EMP = ? AND N.COD_DIV = ? AND N.NFE_STATUS IS NOT NULL"
           " AND N.SERIE IS NOT NULL"_s;
    params << empresa << filial;
    sql += fornecedor ? u" AND N.CPG = 99"_s : u" AND (N.CPG IS NULL OR N.CPG <> 99)"_s;
    if (vazia)
        sql += u" AND N.NF = 0"_s;
    if (!comFiltros)
        return sql;

    const auto periodo = [&] {
        const QDate inicio = DataDaMascara(e.dataInicial);
        const QDate fim = DataDaMascara(e.dataFinal);
        // The whole final day, whatever time the emission carries.
        sql += u" AND N.DT_EMISSAO >= ? AND N.DT_EMISSAO < ?"_s;
        params << inicio << fim.addDays(1);
    };
    switch (e.filtro) {
    case FiltroDistribuicao::NF:
        sql += u" AND N.NF >= ? AND N.NF <= ? AND TRIM(N.SERIE) = ?"_s;
        params << e.numeroInicial.trimmed().toLongLong() << e.numeroFinal.trimmed().toLongLong()
               << e.serie.trimmed();
        break;
    case FiltroDistribuicao::Periodo:
        periodo();
        break;
    case FiltroDistribuicao::Usuario:
        sql += u" AND "_s + db::likeFolded(db.dialect(), u"N.USER_CAD"_s,
                                           db::likeContains(e.texto.trimmed()), params);
        periodo();
        break;
    case FiltroDistribuicao::Cliente:
        sql += u" AND "_s + db::likeFolded(db.dialect(), u"R.RAZAO_SOCIAL"_s,
                                           db::likeContains(e.texto.trimmed()), params);
        break;
    case FiltroDistribuicao::LoteDigitacao:
        sql += u" AND N.NF IN (SELECT P.NF FROM PV_PEDIDO P WHERE P.COD_EMP = N.COD_EMP"
               " AND P.COD_LOTE = ? AND P.NF IS NOT NULL AND P.NF <> 0)"_s;
        params << e.numeroFinal.trimmed().toLongLong();
        break;
    case FiltroDistribuicao::RomaneioCarga:
        sql += u" AND N.NF IN (SELECT I.COD_PED FROM LG_ROMANEIO_ITENS I"
               " WHERE I.COD_EMP = N.COD_EMP AND I.ROMID = ? AND I.TIPO_DOCTO = 'NF')"_s;
        params << e.numeroFinal.trimmed().toLongLong();
        break;
    }
    sql += u" AND N.NFE_PROTOCOLO_NFE IS NOT NULL AND TRIM(N.NFE_PROTOCOLO_NFE) <> ''"_s;
    if (e.somenteNaoDistribuidos)
        sql += u" AND COALESCE(N.NFE_FLAG_DISTRIB, '') <> 'S'"_s;
    if (e.tipo == TipoArquivoDistribuicao::Cancelamento)
        sql += u" AND N.FLAG = 'C'"_s;
    const QString enderecoPrincipal =
        u"(R.EMAIL IS NOT NULL AND TRIM(R.EMAIL) <> '' AND R.EMAIL LIKE '%@%')"_s;
    if (fornecedor)
        sql += u" AND "_s + enderecoPrincipal;
    else
        sql += u" AND ("_s + enderecoPrincipal +
               u" OR EXISTS (SELECT 1 FROM TCLIENTES_CONTATOS_ADICIONAIS A"
               " WHERE A.COD_EMP = R.COD_EMP AND A.COD_CLI = R.COD_CLI AND A.FISCAL = 'S'"
               " AND A.EMAIL IS NOT NULL AND TRIM(A.EMAIL) <> ''))"_s;
    return sql;
}

// --- Sending --------------------------------------------------------------------------------

QString nomeUsuarioAtual(db::Database &db)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const QVariant nome =
        db.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                  {usuario.companyCode, usuario.userCode});
    return nome.isNull() ? usuario.name.trimmed() : nome.toString().trimmed();
}

void mostraStatus(const AmbienteDistribuicao &ambiente, const QString &texto)
{
    if (ambiente.status)
        ambiente.status(texto);
}

// The DANFE PDF of the note in `pasta`; empty when none could be made (the message then goes
// with the XML alone).
QString pdfDanfe(TdmNFe &dm, const PedidoDistribuicao &pedido, const NotaDistribuicao &nota,
                 const AmbienteDistribuicao &ambiente, const QString &pasta)
{
    if (!ambiente.danfe)
        return QString();
    try {
        NotaDanfe n;
        n.empresa = pedido.empresa;
        n.filial = pedido.filial;
        n.codLanc = nota.codLanc;
        n.nf = nota.nf;
        n.serie = nota.serie;
        // Nobody answers questions in the middle of a batch: a missing logo leaves it off.
        const QString arquivo = ambiente.danfe(dm, n, pasta, [] { return true; });
        return !arquivo.isEmpty() && QFileInfo(arquivo).isFile() ? arquivo : QString();
    } catch (const std::exception &) {
        return QString();
    }
}

QString listaEnderecos(const QStringList &enderecos)
{
    return enderecos.join(u", "_s);
}

} // namespace

// --- Filters --------------------------------------------------------------------------------

QDate DataDaMascara(const QString &texto)
{
    if (texto == kMascaraVazia || texto.trimmed().isEmpty())
        return QDate();
    static const QRegularExpression formato(u"^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"_s);
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch())
        return QDate();
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        ano += 2000;
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
}

std::optional<FalhaPesquisaDistribuicao> ValidaPesquisa(const EntradasPesquisaDistribuicao &e)
{
    using F = FiltroDistribuicao;
    const auto falha = [](const char16_t *mensagem, const char16_t *controle) {
        return FalhaPesquisaDistribuicao{QString::fromUtf16(mensagem),
                                         QString::fromUtf16(controle)};
    };
    // An unreadable date counts as not filled: it could give no period.
    const auto datas = [&]() -> std::optional<FalhaPesquisaDistribuicao> {
        if (!DataDaMascara(e.dataInicial).isValid())
            return falha(u"Informe a data inicial!", u"mskDatIni");
        if (!DataDaMascara(e.dataFinal).isValid())
            return falha(u"Informe a data final!", u"mskDatFim");
        return std::nullopt;
    };
    switch (e.filtro) {
    case F::NF:
        if (vazio(e.numeroInicial))
            return falha(u"Informe o Nº Inicial!", u"edtIntIni");
        if (vazio(e.numeroFinal))
            return falha(u"Informe o Nº Final!", u"edtIntFim");
        if (e.serie.trimmed().isEmpty())
            return falha(u"Informe a Série!", u"edtSerie");
        return std::nullopt;
    case F::Periodo:
        return datas();
    case F::Usuario:
        if (e.texto.isEmpty())
            return falha(u"Informe o usuário!", u"edtTxtPesquisa");
        return datas();
    case F::LoteDigitacao:
        if (vazio(e.numeroFinal))
            return falha(u"Informe o lote de digitação!", u"edtIntFim");
        return std::nullopt;
    case F::RomaneioCarga:
        if (vazio(e.numeroFinal))
            return falha(u"Informe o romaneio de carga!", u"edtIntFim");
        return std::nullopt;
    case F::Cliente:
        return std::nullopt;
    }
    return std::nullopt;
}

void PesquisaNotas(TdmNFe &dm, int empresa, int filial, bool vazia, bool comFiltros,
                   const EntradasPesquisaDistribuicao &e)
{
    db::Dataset &lista = dm.adodtsDistribuicaoNfe;
    lista.Close();
    const db::Database &db = dm.adoconn();
    QVariantList params;
    QString sql = selecaoNotas(db, false, empresa, filial, vazia, comFiltros, e, params);
    sql += u" UNION ALL "_s;
    sql += selecaoNotas(db, true, empresa, filial, vazia, comFiltros, e, params);
    sql += u" ORDER BY 1, 2"_s;
    lista.setSql(sql);
    lista.setParams(params);
    lista.Open();
}

NotaDistribuicao NotaDaLinha(const db::Dataset &lista)
{
    const auto f = [&](const char *nome) -> const db::Field & {
        return lista.FieldByName(QLatin1String(nome));
    };
    NotaDistribuicao n;
    n.nf = f("NF").AsInteger();
    n.serie = f("SERIE").AsString().trimmed();
    n.emissao = f("DT_EMISSAO").AsDateTime();
    n.razaoSocial = f("RAZAO_SOCIAL").AsString().trimmed();
    n.cnpj = f("CNPJ").AsString().trimmed();
    n.chave = f("NFE_CHAVEACESSO").AsString().trimmed();
    n.email = f("EMAIL").AsString().trimmed();
    n.idLote = f("NFE_ID_LOTE").AsInteger();
    n.flagDistrib = f("NFE_FLAG_DISTRIB").AsString().trimmed();
    n.recibo = f("NFE_NUM_RECIBO_LOTE").AsString().trimmed();
    n.situacao = f("SITUACAO").AsString().trimmed();
    n.codCli = f("COD_CLI").AsInteger();
    n.cpg = f("CPG").AsInteger();
    n.codLanc = f("COD_LANC").AsInteger();
    return n;
}

// --- Recipients -----------------------------------------------------------------------------

EnderecosDistribuicao SeparaEnderecos(const QString &texto)
{
    static const QRegularExpression separadores(u"[,;]"_s);
    EnderecosDistribuicao out;
    for (QString endereco : texto.split(separadores)) {
        // A line break inside a register's address would become a command to the server.
        endereco.remove(u'\r').remove(u'\n');
        endereco = endereco.trimmed();
        if (endereco.isEmpty() || out.validos.contains(endereco, Qt::CaseInsensitive) ||
            out.invalidos.contains(endereco, Qt::CaseInsensitive))
            continue;
        if (MotivoEmailInvalido(endereco).isEmpty())
            out.validos << endereco;
        else
            out.invalidos << endereco;
    }
    return out;
}

QString DestinatariosNota(db::Database &db, int empresa, const NotaDistribuicao &nota)
{
    if (nota.cpg == 99)
        return nota.email;
    return app::RetornaEmailsCliente(empresa, nota.codCli, false, false, true, db);
}

// --- Parameters and files -------------------------------------------------------------------

ParametrosDistribuicao LeParametrosDistribuicao(TdmNFe &dm, int empresa, int filial)
{
    CarregaParametrosNFe(dm, filial);
    const db::Dataset &d = dm.adodts_NFEParametros;
    if (!d.Active() || d.IsEmpty())
        throw Error(u"Parâmetros da NF-e não cadastrados para a filial "_s +
                    QString::number(filial) + u"."_s);
    ParametrosDistribuicao p;
    p.filial = filial;
    p.pastaDistribuicao = NormalizaPastaNFe(campo(d, "PATHXML_DISTRIBUICAONFE"));
    p.pastaNFe = NormalizaPastaNFe(campo(d, "PATHXML_NFE"));
    p.pastaCancelamento = NormalizaPastaNFe(campo(d, "PATHXML_CANCELAMENTO"));
    const QString tipoCanc = campo(d, "TIPO_ARQ_CANCELAMENTO");
    p.tipoArqCancelamento = tipoCanc.isEmpty() ? -1 : tipoCanc.toInt();
    p.anexaDanfe = campo(d, "HAB_ENVIO_PDF_DANFE_DISTRIBUICAO") == u"S"_s;
    p.host = campo(d, "HOST");
    p.usuario = campo(d, "USUARIO");
    p.porta = campo(d, "PORTA_EMAIL").toInt();
    p.criptografia = campo(d, "EMAIL_CRIPTOGRAFIA");
    p.corpo = campo(d, "CORPO");
    p.emailAlternativo = campo(d, "EMAIL_ALTERNATIVO");
    p.certificado = campo(d, "PATH_CERTIFICADO_DIGITAL");
    p.ufEmissao = campo(d, "UF_EMISSAO");
    p.velnoraAtiva = campo(d, "VELNORA_ATIVA") == u"S"_s;
    QSqlQuery q = dm.adoconn().exec(
        u"SELECT RAZAO_SOCIAL, CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
        {empresa, filial});
    if (q.next()) {
        p.razaoSocial = q.value(0).toString().trimmed();
        p.cnpj = q.value(1).toString().trimmed();
    }
    return p;
}

QString SenhaEmailDistribuicao(db::Database &db, int filial)
{
    const QString guardada =
        db.scalar(u"SELECT PASSWORD FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"_s, {filial})
            .toString();
    return db::revealClearCredential(db, guardada, [&](const QString &selada) {
        // Only the value read is replaced: another workstation may have sealed it first.
        db::Transaction tx(db);
        db.exec(u"UPDATE NFE_PARAMETROS SET PASSWORD = ? WHERE NFE_COD_DIV = ?"
                " AND PASSWORD = ?"_s,
                {selada, filial, guardada});
        tx.commit();
    });
}

QString ArquivoDistribuicaoNota(const ParametrosDistribuicao &p, const QString &chave)
{
    return p.pastaDistribuicao + u"DISTR_NFE_"_s + chave + u".xml"_s;
}

QString ArquivoNFeAssinada(const ParametrosDistribuicao &p, int idLote, const QString &chave)
{
    return p.pastaNFe + u"NFEL"_s + CompletaZeros(idLote, 4, 0) + u"_"_s + chave + u".xml"_s;
}

QString ArquivoCancelamentoNota(const ParametrosDistribuicao &p, const QString &chave)
{
    const QString nome = ArquivoCancelamentoNFe(p.tipoArqCancelamento, chave);
    return nome.isEmpty() ? QString() : p.pastaCancelamento + nome;
}

QString ArquivoDoTipo(const ParametrosDistribuicao &p, const NotaDistribuicao &nota,
                      TipoArquivoDistribuicao tipo)
{
    switch (tipo) {
    case TipoArquivoDistribuicao::Distribuicao:
        return ArquivoDistribuicaoNota(p, nota.chave);
    case TipoArquivoDistribuicao::XmlOriginal:
        return ArquivoNFeAssinada(p, nota.idLote, nota.chave);
    case TipoArquivoDistribuicao::Cancelamento:
        return ArquivoCancelamentoNota(p, nota.chave);
    }
    return QString();
}

// --- The message ----------------------------------------------------------------------------

MensagemDistribuicao MontaMensagemDistribuicao(const ParametrosDistribuicao &p,
                                               const NotaDistribuicao &nota,
                                               TipoArquivoDistribuicao tipo,
                                               const QString &mensagemAdicional)
{
    const bool cancelamento = tipo == TipoArquivoDistribuicao::Cancelamento;
    const QString nf = QString::number(nota.nf);
    MensagemDistribuicao m;
    m.assunto = (cancelamento ? u"Arquivo de Cancelamento da NF-e "_s
                              : u"Arquivo de Distribuição da NF-e "_s) +
                nf;
    QStringList linhas{
        u"Nota Fiscal: "_s + nf,
        u"Série: "_s + nota.serie,
        u"Chave de Acesso: "_s + nota.chave,
        u"Data de Emissão: "_s + nota.emissao.date().toString(u"dd/MM/yyyy"_s),
        cancelamento ? u"Situação: NF-e Cancelada"_s : u"Situação: "_s + nota.situacao,
        u"Emitente: "_s + p.razaoSocial,
        u"CNPJ: "_s + p.cnpj,
        QString(),
        u"Destinatário: "_s + nota.razaoSocial,
        u"CNPJ: "_s + nota.cnpj,
        QString(),
    };
    if (!mensagemAdicional.isEmpty())
        linhas << mensagemAdicional << QString();
    linhas << p.corpo << QString();
    linhas << u"Powered by Tarvo - "_s + kSiteFabricante;
    m.corpo = linhas.join(u'\r');
    return m;
}

void MarcaNFeDistribuida(TdmNFe &dm, int empresa, int filial, const QString &email,
                         const QString &serie, int nf)
{
    db::Database &db = dm.adoconn();
    const QString usuario = nomeUsuarioAtual(db);
    const QDateTime agora = dm.DataHoraServidor();
    db::Transaction tx(db);
    db.exec(u"UPDATE NF_LANC SET NFE_FLAG_DISTRIB = 'S', NFE_USER_ULTDISTRIB = ?,"
            " NFE_DT_ULTDISTRIB = ?, NFE_EMAIL_ULTDISTRIB = ? WHERE "_s +
                invoicing::CondicaoNotaPorNumero(db, nf, true),
            {usuario.left(30), agora, email.left(80), empresa, filial, nf, serie.trimmed()});
    tx.commit();
}

// --- The run --------------------------------------------------------------------------------

int ResultadoDistribuicao::enviadas() const
{
    int n = 0;
    for (const ResultadoNotaDistribuicao &r : notas)
        n += r.enviada ? 1 : 0;
    return n;
}

QList<ResultadoNotaDistribuicao> ResultadoDistribuicao::recusadas() const
{
    QList<ResultadoNotaDistribuicao> out;
    for (const ResultadoNotaDistribuicao &r : notas)
        if (!r.enviada)
            out << r;
    return out;
}

ResultadoNotaDistribuicao EnviaEmailNFe(TdmNFe &dm, const ParametrosDistribuicao &p,
                                        const QString &senha, const NotaDistribuicao &nota,
                                        bool arquivoFaltando, const QString &mensagem,
                                        const QString &destinatarios,
                                        const PedidoDistribuicao &pedido,
                                        const AmbienteDistribuicao &ambiente)
{
    ResultadoNotaDistribuicao r;
    r.nf = nota.nf;
    r.serie = nota.serie;
    mostraStatus(ambiente, u"Aguarde, gerando arquivo XML da NFe"_s);
    QString falhaArquivo;
    if (pedido.tipo == TipoArquivoDistribuicao::Distribuicao && arquivoFaltando) {
        // Whatever came of it, the message goes with the file that is then there; a missing
        // file is the send's own failure, told with the reason the file was not made.
        try {
            GeraDistribuicaoNFe(dm, pedido.filial, nota.chave, QString::number(nota.idLote),
                                nota.recibo, u"0"_s);
        } catch (const std::exception &e) {
            falhaArquivo =
                u"Não foi possível gerar o arquivo de distribuição da NF-e: "_s + errorMessage(e);
        }
    }
    const QString texto =
        pedido.modo == ModoDistribuicao::Alternativo ? p.emailAlternativo : destinatarios;
    const EnderecosDistribuicao enderecos = SeparaEnderecos(texto);
    r.ignorados = enderecos.invalidos;
    r.destinatarios = listaEnderecos(enderecos.validos);

    const MensagemDistribuicao m = MontaMensagemDistribuicao(p, nota, pedido.tipo, mensagem);
    QStringList anexos;
    const QString xml = ArquivoDoTipo(p, nota, pedido.tipo);
    if (!xml.isEmpty())
        anexos << xml;
    // The PDF lives in a folder of its own, gone with the sending.
    QTemporaryDir pastaPdf;
    if (p.anexaDanfe && pedido.tipo != TipoArquivoDistribuicao::Cancelamento &&
        pastaPdf.isValid()) {
        const QString pdf = pdfDanfe(dm, pedido, nota, ambiente, pastaPdf.path());
        if (!pdf.isEmpty())
            anexos << pdf;
    }

    mostraStatus(ambiente, u"Aguarde, enviando arquivo XML da NFe"_s);
    if (enderecos.validos.isEmpty()) {
        r.erro = u"Nenhum endereço de e-mail válido para a NF-e."_s;
    } else {
        TRyEmail::SendEmail(p.host, p.usuario, senha, p.porta, p.criptografia, p.razaoSocial,
                            m.assunto, m.corpo, true, enderecos.validos.join(u','),
                            anexos.join(u'|'), 10000, r.erro, ambiente.opcoesEmail);
    }
    if (!r.erro.isEmpty() && !falhaArquivo.isEmpty())
        r.erro = falhaArquivo + u"\r"_s + r.erro;
    if (r.erro.isEmpty()) {
        MarcaNFeDistribuida(dm, pedido.empresa, pedido.filial, nota.email, nota.serie, nota.nf);
        r.enviada = true;
    }
    mostraStatus(ambiente, QString());
    return r;
}

ResultadoDistribuicao DistribuiNFe(TdmNFe &dm, const PedidoDistribuicao &pedido,
                                   const AmbienteDistribuicao &ambiente)
{
    ResultadoDistribuicao resultado;
    db::Dataset &lista = dm.adodtsDistribuicaoNfe;
    QString senha;
    try {
        const ParametrosDistribuicao p = LeParametrosDistribuicao(dm, pedido.empresa, pedido.filial);
        if (!lista.Active() || lista.IsEmpty())
            return resultado;
        senha = SenhaEmailDistribuicao(dm.adoconn(), pedido.filial);
        const int total = pedido.individual ? 1 : lista.RecordCount();
        if (!pedido.individual) {
            lista.First();
            if (ambiente.chamador.inicioLote)
                ambiente.chamador.inicioLote(total);
        }
        for (int feitas = 0; feitas < total && !lista.Eof(); ++feitas) {
            const NotaDistribuicao nota = NotaDaLinha(lista);
            const std::optional<QStringList> nomes = ListaArquivos(
                p.pastaDistribuicao, u"DISTR_NFE_"_s + nota.chave + u".xml"_s);
            if (!nomes)
                throw Error(u"Pasta de distribuição não encontrada: "_s + p.pastaDistribuicao);
            const bool faltando = nomes->isEmpty() || nomes->first().isEmpty();
            const QString destinatarios = pedido.modo == ModoDistribuicao::Livre
                                              ? pedido.enderecos
                                              : DestinatariosNota(dm.adoconn(), pedido.empresa, nota);
            resultado.notas << EnviaEmailNFe(dm, p, senha, nota, faltando, pedido.mensagem,
                                             destinatarios, pedido, ambiente);
            if (pedido.individual)
                break;
            lista.Next();
            if (ambiente.chamador.notaFeita)
                ambiente.chamador.notaFeita(feitas + 1);
        }
    } catch (const std::exception &e) {
        resultado.falha = kFalhaRun + errorMessage(e);
    }
    senha.fill(u' ');
    return resultado;
}

FimDistribuicao MensagemFimDistribuicao(const PedidoDistribuicao &pedido,
                                        const ResultadoDistribuicao &r)
{
    if (!r.falha.isEmpty())
        return {r.falha, u"E"_s};
    if (pedido.individual) {
        if (r.notas.isEmpty())
            return {};
        const ResultadoNotaDistribuicao &n = r.notas.first();
        if (!n.enviada)
            return {u"Problemas no processo de envio do e-mail!\r"_s + n.erro +
                        u"\rFalha ao realizar envio, tente novamente!"_s,
                    u"E"_s};
        QString texto = u"Arquivo XML da NFe "_s + QString::number(n.nf) + u" enviado para "_s +
                        n.destinatarios + u" com sucesso!"_s;
        if (!n.ignorados.isEmpty())
            texto += u"\rEndereços inválidos não usados: "_s + listaEnderecos(n.ignorados);
        return {texto, u"I"_s};
    }
    QString texto = u"Fim do envio automático das NFes. Verifique com os destinatários se todos "
                    "receberam seus arquivos corretamente."_s;
    const QList<ResultadoNotaDistribuicao> recusadas = r.recusadas();
    if (!recusadas.isEmpty()) {
        texto += u"\r\rNFe(s) não enviada(s): "_s + QString::number(recusadas.size()) +
                 u" de "_s + QString::number(r.notas.size());
        for (const ResultadoNotaDistribuicao &n : recusadas)
            texto += u"\rNF "_s + QString::number(n.nf) + u" Série "_s + n.serie + u": "_s +
                     QString(n.erro).replace(u'\r', u' ');
    }
    QStringList ignorados;
    for (const ResultadoNotaDistribuicao &n : r.notas)
        if (!n.ignorados.isEmpty())
            ignorados << u"NF "_s + QString::number(n.nf) + u": "_s + listaEnderecos(n.ignorados);
    if (!ignorados.isEmpty())
        texto += u"\r\rEndereços inválidos não usados:\r"_s + ignorados.join(u'\r');
    return {texto, recusadas.isEmpty() ? u"I"_s : u"E"_s};
}

// --- Rebuild --------------------------------------------------------------------------------

QString PastaLogsRefazer()
{
    return homePath(u"Logs_Refazer_XML_Distrib"_s);
}

QString GravaLogRefazerXML(db::Database &db, const RegistroLogRefazer &r)
{
    const QString pasta = PastaLogsRefazer();
    if (!QDir().mkpath(pasta))
        throw Error(u"Não foi possível criar a pasta "_s + pasta);
    const QString base = pasta + u"/Log_"_s + QString::number(r.nf) + u"_"_s +
                         QDateTime::currentDateTime().toString(u"dd_MM_yy_hh_mm_ss"_s);
    // Two failures of a note within one second keep both logs.
    QString arquivo = base + u".txt"_s;
    for (int n = 2; QFileInfo::exists(arquivo); ++n)
        arquivo = base + u"_"_s + QString::number(n) + u".txt"_s;
    const QString asteriscos(108, u'*');
    const QStringList linhas{
        asteriscos,
        u"*** USUARIO       : "_s + nomeUsuarioAtual(db),
        u"*** CHAVE ACESSO  : "_s + r.chave.trimmed(),
        u"*** NOTA          : "_s + QString::number(r.nf),
        u"*** SERIE         : "_s + r.serie.trimmed(),
        u"*** FILIAL        : "_s + r.filial.trimmed(),
        u"*** MENSAGEM      : "_s + r.mensagem.trimmed(),
        u"*** ARQUIVO       : "_s + r.arquivo.trimmed(),
        asteriscos,
    };
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(f.errorString());
    f.write((linhas.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
    if (!f.commit())
        throw Error(f.errorString());
    return arquivo;
}

namespace {

// The rebuild of one listed note; true when its distribution file was written.
bool refazNota(TdmNFe &dm, NFe_Util_2G_Interface &util, const ParametrosDistribuicao &p,
               const NotaDistribuicao &nota, QString &problema)
{
    const QString assinado = ArquivoNFeAssinada(p, nota.idLote, nota.chave);
    try {
        // Each byte of the file becomes one character, as the component takes it.
        QString documento = QString::fromLatin1(LeArquivoNFe(assinado));
        const QString autorizador =
            RetornaAutorizadorTipoEmissao(dm, nota.chave.mid(34, 1), p.ufEmissao);
        QString saida1, saida2, erro, distribuicao;
        int status = 0;
        util.ConsultaDistribuicaoNFe2G(autorizador, documento, p.certificado, QString(),
                                       QString(), QString(), saida1, saida2, status, erro,
                                       distribuicao);
        if (status != 6201 && status != 6216 && status != 6217) {
            problema = u"Erro ao consumir WebService. Msg. Original: "_s + erro;
            return false;
        }
        const QString arquivo = ArquivoDistribuicaoNota(p, nota.chave);
        GravaArquivoNFe(arquivo, distribuicao.toUtf8());
        if (p.velnoraAtiva) {
            // Sent again to the portal with the new file.
            db::Database &db = dm.adoconn();
            db::Transaction tx(db);
            db.exec(u"UPDATE NF_VELNORA SET INTEGRADO = 'N', DIRETORIO_ARQ_XML = ?"
                    " WHERE TIPO_OPER = '1' AND CHAVEACESSO = ? AND NF = ? AND SERIE = ?"
                    " AND COD_DIV = ?"_s,
                    {arquivo, nota.chave, nota.nf, nota.serie, p.filial});
            tx.commit();
        }
        return true;
    } catch (const std::exception &e) {
        problema = u"Erro ao criar XML. Msg. Original: "_s + errorMessage(e);
        return false;
    }
}

} // namespace

ResultadoRefazer RefazArquivosDistribuicao(TdmNFe &dm, int empresa, int filial,
                                           const QString &filialTexto)
{
    ResultadoRefazer resultado;
    std::unique_ptr<NFe_Util_2G_Interface> util = CoUtil();
    const ParametrosDistribuicao p = LeParametrosDistribuicao(dm, empresa, filial);
    db::Dataset &lista = dm.adodtsDistribuicaoNfe;
    if (!lista.Active())
        return resultado;
    ListaCongelada congelada(lista);
    lista.First();
    while (!lista.Eof()) {
        const NotaDistribuicao nota = NotaDaLinha(lista);
        QString problema;
        if (refazNota(dm, *util, p, nota, problema)) {
            ++resultado.refeitos;
        } else {
            try {
                resultado.logs << GravaLogRefazerXML(
                    dm.adoconn(), {problema, nota.nf, ArquivoNFeAssinada(p, nota.idLote, nota.chave),
                                   filialTexto, nota.chave, nota.serie});
            } catch (const std::exception &e) {
                resultado.falhasDeLog
                    << u"Não foi possível criar o arquivo de log para Refazar Arquivo(s). Msg Org: "_s +
                           errorMessage(e);
            }
        }
        lista.Next();
    }
    lista.First();
    return resultado;
}

} // namespace tarvo::nfe
