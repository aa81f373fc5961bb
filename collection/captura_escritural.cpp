#include "collection/captura_escritural.h"

#include "collection/auditoria_rem_ret.h"
#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/ry_titulo.h"
#include "collection/motor_ry_boleto.h"
#include "collection/resolucao_nosso_numero.h"
#include "collection/tipo_motor_boleto.h"
#include "collection/valor_pago_retorno.h"
#include "framework/core/caminhos.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "framework/report/pdf_output.h"
#include "receivables/cancela_baixa_receber.h"
#include "collection/carteira_escritural.h"
#include "collection/liquidacao_retorno.h"
#include "receivables/retorno_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;
using collection::AuditoriaRemRet;
using collection::CaminhoCaptura;
using collection::CarteiraResolucao;
using collection::ComposicaoValorPago;
using collection::LocalizaBoletoRetorno;
using collection::NumerosRetorno;
using collection::TituloRetorno;

const QString kSemData = u"30/12/1899"_s;

QString textoData(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : kSemData;
}

QDate dataDoTexto(const QString &t)
{
    const QDate d = QDate::fromString(t.trimmed(), u"dd/MM/yyyy"_s);
    return d == QDate(1899, 12, 30) ? QDate() : d;
}


QString moeda(double v)
{
    return formatFloat(u"#,###,##0.00"_s, v);
}

QByteArray bytesDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using LinhaCarteira = LinhaCarteiraRetorno;

// A failure to read the portfolio ends the capture with its message.
LinhaCarteira leLinhaCarteira(db::Database &db, int empresa, const QString &banco,
                              const QString &carteira)
{
    try {
        return LeCarteiraRetorno(db, empresa, banco, carteira);
    } catch (const std::exception &e) {
        throw Error(u"Erro ao obter informações sobre a carteira de cobrança! Msg.Original: "_s +
                    errorMessage(e));
    }
}

ComposicaoValorPago composicao(const LinhaCarteira &k)
{
    // A flag never set keeps a new portfolio's default. The collection expense enters only
    // through NEGATIV_VR_DESP_COB's own rule below, not by being taken off the paid value.
    const ComposicaoValorPago d;
    const auto flag = [&k](const char *nome, bool padrao) {
        return k.valor(nome).isNull() ? padrao : k.sim(nome);
    };
    ComposicaoValorPago c;
    c.recebido = flag("VR_RECEBIDO", d.recebido);
    c.despesaCobranca = flag("VR_DESPESA_COBRANCA", d.despesaCobranca);
    c.negativaDespesaCobranca = false;
    c.iof = flag("VR_IOF", d.iof);
    c.desconto = flag("VR_DESCONTO", d.desconto);
    c.moraJuros = flag("VR_MORA_JUROS", d.moraJuros);
    c.outrosCreditos = flag("VR_OUTROS_CREDITOS", d.outrosCreditos);
    return c;
}

struct Captura {
    db::Database &db;
    const PedidoCapturaEscritural &p;
    const CarteiraEscritural &c;
    LinhaCarteira k;
    CaminhoCaptura caminho;
    QString banco, car;
    QDate ultimoFechamento;
    ParametrosJurosDesconto par;
    ResultadoCapturaEscritural r;

    int empresa() const { return p.usuario.company; }
    ResultadoCaptura &cap() { return r.captura; }

    // The centre's number rule: the engine's liquidation kinds, then the resolution of the
    // number by the portfolio's model and options.
    NumeroTituloRetorno numero(const TituloRetornoMotor &t) const
    {
        const bool liquidacao = caminho == CaminhoCaptura::Acbr
                                    ? OcorrenciaLiquidacaoACBr(t.tipoOcorrencia)
                                    : OcorrenciaLiquidacaoRy(t.tipoOcorrencia);
        CarteiraResolucao cr;
        cr.base = {banco,          c.codCedente,           c.outDadConf2,
                   c.layoutArqRem, k.s("NOVO_MODELO_CAP"), c.opcoes};
        cr.tipoImpressao = k.s("TIPO_IMPRESSAO");
        cr.tipoDataPagto = k.valor("TIPO_DATA_PAGTO").toInt();
        const QString ocorrencia = textoData(t.dataOcorrencia);
        TituloRetorno tr{t.seuNumero,           t.nossoNumero,        ocorrencia,
                         textoData(t.dataCredito), textoData(t.dataBaixa), liquidacao};
        LocalizaBoletoRetorno localiza;
        localiza.aberto = [this](const QString &s, const QString &b, const QString &k2) {
            return LocalizaBoletoRetornoAberto(db, empresa(), s, b, k2);
        };
        localiza.vencimento = [this](const QString &s, const QString &b, const QString &k2,
                                     const QString &venc) {
            return LocalizaBoletoRetornoVencimento(db, empresa(), s, b, k2, venc);
        };
        const NumerosRetorno nr =
            collection::ResolveNumeroRetorno(tr, cr, banco, car, caminho, localiza);
        NumeroTituloRetorno n;
        n.ignorar = nr.ignorar;
        n.semBoleto = nr.semBoleto;
        n.numero = n.lido = nr.numeroBanco.trimmed();
        // A display number that is not a whole number is shown as it came.
        bool ok = false;
        const qint64 exib = nr.numeroExibicao.trimmed().toLongLong(&ok);
        n.exibicao = ok ? QString::number(exib) : nr.numeroExibicao.trimmed();
        n.sistema = nr.numeroSistema;
        n.dataOcorrencia = ocorrencia;
        n.dataCredito = dataDoTexto(nr.dataCredito).isValid() ? nr.dataCredito : u"00/00/0000"_s;
        n.pagamento = nr.liquidacao;
        return n;
    }

    // The one capture with the centre's rules.
    void captura(const QList<TituloRetornoMotor> &titulos)
    {
        ContextoCapturaRetorno ct =
            ContextoCapturaRetorno::de(p.usuario, banco, car, p.formaPagto);
        ct.portador = p.portador;
        ct.ultimoFechamento = ultimoFechamento;
        ct.carteiraRetorno = k;
        ct.par = par;
        ct.codigosLiquidacao = {k.s("COD_OCO_LIQ1"), k.s("COD_OCO_LIQ2"), k.s("COD_OCO_LIQ3")};
        OpcoesCapturaRetorno o;
        o.numero = [this](const TituloRetornoMotor &t) { return numero(t); };
        o.composicao = composicao(k);
        o.jurosEmOutrosCreditos = true;
        o.despesaCobranca = k.sim("NEGATIV_VR_DESP_COB");
        o.descontoDoPedido = k.sim("VALIDA_DESC");
        o.originalDoDocumento = true;
        o.errosAParte = true;
        o.filialCaptura = true;
        ResultadoCapturaTitulos rt;
        rt.captura = std::move(r.captura);
        CapturaTitulosRetorno(db, titulos, ct, o, rt);
        r.captura = std::move(rt.captura);
        r.errosGravacao << rt.errosGravacao;
        r.filialCaptura = rt.filialCaptura;
    }

    void totais()
    {
        const TotaisCaptura &t = cap().totais;
        QStringList &l = cap().linhas;
        l << u"**** Totalização ****"_s
          << u"Valor Total Original dos Títulos Pagos.....: R$ "_s + moeda(t.original)
          << u"Valor Total Pago...........................: R$ "_s + moeda(t.pago)
          << u"Valor Juros Pago...........................: R$ "_s + moeda(t.juros)
          << u"Valor Total de Desconto....................: R$ "_s + moeda(t.desconto)
          << u"Valor Total de Abatimentos.................: R$ "_s + moeda(t.abatimento)
          << u"Valor Total de Despesas Cobrança...........: R$ "_s + moeda(t.despesa);
        if (!p.portador.trimmed().isEmpty())
            l << u"Valor Total integrado ao Caixas e Bancos...: R$ "_s + moeda(t.integrado);
        l << u"Quantidade de Boletos Liquidados...........: "_s + QString::number(t.liquidados)
          << u"Quantidade de Erros na Liquidação..........: "_s + QString::number(t.erros)
          << u"Quantidade de Ocorrência de Registros (02).: "_s + QString::number(t.registros)
          << u"Quantidade de Outras Instruções Bancárias..: "_s + QString::number(t.outras);
    }

    // The settled boletos into cash and banks; a refusal is reported and the run goes on to
    // its report and audit, the settlements being committed already.
    void integraCaixa()
    {
        const int portador = p.portador.section(u'-', 0, 0).trimmed().toInt();
        if (portador <= 0)
            return;
        const auto holder = treasury::TdmCaixaeBancos(db).Portador(empresa(), portador);
        IntegracaoRetorno in;
        in.portador = p.portador;
        in.conta = p.conta;
        in.contrapartida = p.contrapartida;
        in.total = cap().totais.integrado;
        in.historico = p.historico;
        in.bruto = k.valor("INTEGRACAO_CAIXAS_BANCOS").toInt() == 1;
        in.codFilPortador = holder ? holder->codFil : 0;
        if (p.aoIntegrarCaixa)
            p.aoIntegrarCaixa();
        try {
            IntegraLiquidacaoBoletosCaixa(db, p.usuario, cap().titulos, in, cap().memo1,
                                          cap().memo2);
        } catch (const std::exception &e) {
            r.errosGravacao << errorMessage(e);
            cap().linhas << errorMessage(e);
        }
    }

    void prepara()
    {
        k = leLinhaCarteira(db, empresa(), banco, car);
        par = LeParametrosJurosDesconto(db, empresa());
        const int portador = p.portador.section(u'-', 0, 0).trimmed().toInt();
        if (portador > 0) {
            treasury::TdmCaixaeBancos cx(db);
            if (const auto holder = cx.Portador(empresa(), portador))
                ultimoFechamento = cx.UltimoFechamento(empresa(), holder->codFil, portador);
        }
        cap().memo1.linhas = cap().memo2.linhas =
            QStringList{u" Boletos com divergência no DESCONTO:"_s};
        // Options the number rules read are checked before the first title.
        collection::ExigeOpcoesNumeroRetorno(banco, c.outDadConf2, c.opcoes);
    }

    // PDF, audit row and the file's new name, in that order; the row and the name together.
    void encerra(const QByteArray &arquivo, int quantidade)
    {
        const QDateTime agora = QDateTime::currentDateTime();
        const QString nome = SeparaDiretorioArquivo(p.caminho).at(1);
        const report::Document doc =
            ImprimeConferenciaEscritural(cap(), p.carteira, p.ordem, agora);
        r.pdf = CaminhoPdfConferencia(banco, car, nome, agora);
        QDir().mkpath(QFileInfo(r.pdf).absolutePath());
        report::writePdf(doc, r.pdf, u"Conferência de Captura das Ocorrências dos Boletos"_s);
        const QByteArray pdf = bytesDoArquivo(r.pdf);
        if (r.filialCaptura <= 0)
            r.filialCaptura = 1;
        // A portfolio saved without the extension takes the register's default.
        const QString extensao = k.s("EXTREMESSAPOSCAP");
        const QString novo =
            NomeLivreAposCaptura(p.caminho, extensao.isEmpty() ? u".OK"_s : extensao);
        db::Transaction tx(db);
        AuditoriaRemRet a;
        a.codEmp = empresa();
        a.codDiv = r.filialCaptura;
        a.codUsr = p.codUsuario;
        a.dir = p.caminho;
        a.qtdBol = quantidade;
        a.tipo = u"RET"_s;
        a.arquivo = arquivo;
        if (!pdf.isEmpty()) {
            a.dirPdf = r.pdf;
            a.arquivoPdf = pdf;
        }
        r.codAudit = collection::GravaAuditoriaRemRet(db, a);
        db::renomeiaArquivoNaTransacao(db, p.caminho, novo);
        tx.commit();
        cap().arquivoRenomeado = novo;
    }

    void executa(const QList<TituloRetornoMotor> &titulos, const QByteArray &arquivo)
    {
        if (titulos.isEmpty()) {
            cap().mensagem = u"Não há Ocorrências de Cobrança neste arquivo ou arquivo fora das"
                             " especificações."_s;
            return;
        }
        prepara();
        // A failure undoes that title only; the boletos settled before and after it stay.
        captura(titulos);
        totais();
        integraCaixa();
        encerra(arquivo, int(titulos.size()));
    }
};

QString codigoDoItem(const QString &item)
{
    return item.left(3).trimmed();
}

// The common start of both roads: nothing when the path is empty, the message when the file
// name is; the portfolio cursor; the question when the file was captured before.
struct Inicio {
    std::optional<CarteiraEscritural> carteira;
    QString pasta, nome;
    QByteArray bytes;
    bool segue = false;
};

// `lida`: the portfolio when the caller read it already.
Inicio inicia(db::Database &db, const PedidoCapturaEscritural &p, ResultadoCapturaEscritural &r,
              const std::optional<CarteiraEscritural> &lida = std::nullopt)
{
    Inicio i;
    if (p.caminho.trimmed().isEmpty())
        return i;
    i.carteira =
        lida ? lida : CarregaCarteiraFilial(db, p.usuario.company, p.banco, p.carteira, p.filial);
    if (!i.carteira)
        throw Error(u"Erro ao obter informações sobre a carteira de cobrança! Msg.Original: "
                    "carteira "_s +
                    codigoDoItem(p.carteira) + u" do banco "_s + codigoDoItem(p.banco) +
                    u" não encontrada para a filial."_s);
    const QStringList partes = SeparaDiretorioArquivo(p.caminho);
    i.pasta = partes.at(0);
    i.nome = partes.at(1);
    if (i.nome.isEmpty()) {
        r.captura.mensagem = u"Arquivo de retorno não encontrado."_s;
        return i;
    }
    // The largest return a bank sends is a few MB; a file far past it is not a return.
    constexpr qint64 kMaiorRetorno = 128ll * 1024 * 1024;
    if (QFileInfo(p.caminho).size() > kMaiorRetorno) {
        r.captura.mensagem = QStringLiteral("O arquivo %1 passa de %2 MB, o maior que se lê.")
                                 .arg(p.caminho)
                                 .arg(kMaiorRetorno / (1024 * 1024));
        return i;
    }
    i.bytes = bytesDoArquivo(p.caminho);
    if (!i.bytes.isEmpty() && collection::RetornoJaCapturado(db, p.usuario.company, i.bytes) &&
        !(p.confirmaRecaptura && p.confirmaRecaptura())) {
        r.cancelada = true;
        return i;
    }
    i.segue = true;
    return i;
}

ResultadoCapturaEscritural captura(db::Database &db, const PedidoCapturaEscritural &p,
                                   const CarteiraEscritural &c, CaminhoCaptura caminho,
                                   const QList<TituloRetornoMotor> &titulos,
                                   const QByteArray &bytes)
{
    Captura cap{db, p, c, {}, caminho, codigoDoItem(p.banco), codigoDoItem(p.carteira)};
    cap.executa(titulos, bytes);
    return std::move(cap.r);
}

// The company document of the file: CNAB 240 header 19–32, CNAB 400 first detail 4–17.
QString documentoDoArquivo(const QByteArray &bytes, bool cnab400)
{
    const QList<QByteArray> linhas = bytes.split('\n');
    const QByteArray linha = linhas.value(cnab400 ? 1 : 0);
    return QString::fromLatin1(linha.mid(cnab400 ? 3 : 18, 14)).trimmed();
}

// "CapturaCNPJExistente": the file's document must be a branch of the current company; a
// document other than the page's branch's must be valid. Empty when the capture goes on.
QString verificaDocumento(db::Database &db, const PedidoCapturaEscritural &p,
                          const CarteiraEscritural &c, const QByteArray &bytes)
{
    if (c.opcoes.TodasComPrefixo(u"CapturaCNPJExistente"_s).isEmpty())
        return {};
    const QString doc = documentoDoArquivo(bytes, c.layoutArqRem.trimmed() == u"CNAB400"_s);
    const int filiais = db.scalar(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = ? AND CNPJ = ?"_s,
                                  {p.usuario.company, doc})
                            .toInt();
    if (filiais == 0)
        return p.usuario.apelido +
               u", CNPJ do arquivo retorno inexistente no cadastro de filial!"_s;
    if (doc != c.cnpj.trimmed()) {
        bool valido = false;
        try {
            valido = ValidaCPFCNPJ(doc) == u"J"_s;
        } catch (const ConversionError &) {
            valido = false;
        }
        if (!valido)
            return p.usuario.apelido + u", CNPJ Inválido!"_s;
    }
    return {};
}

// The road of an engine behind the one interface: the pack's reader first checks the file's
// company document; the own engine (`proprio`) is configured for the portfolio before it reads.
ResultadoCapturaEscritural capturaPeloMotor(db::Database &db, MotorBoleto &motor,
                                            collection::MotorRyBoleto *proprio,
                                            const PedidoCapturaEscritural &p,
                                            CaminhoCaptura caminho,
                                            const std::optional<CarteiraEscritural> &lida = {})
{
    if (!motor.Instalado())
        throw Error(collection::msgMotorNaoInstalado(motor.Nome()));
    ResultadoCapturaEscritural r;
    const Inicio i = inicia(db, p, r, lida);
    if (!i.segue)
        return r;
    if (caminho == CaminhoCaptura::Acbr) {
        const QString recusa = verificaDocumento(db, p, *i.carteira, i.bytes);
        if (!recusa.isEmpty()) {
            r.captura.mensagem = recusa;
            return r;
        }
    } else if (proprio) {
        ConfigurarRyBoleto(proprio->Motor(), *i.carteira, UfEmpresa(db, p.usuario.company),
                           p.caminho);
    }
    const QList<TituloRetornoMotor> titulos = motor.LerRetorno(p.caminho);
    return captura(db, p, *i.carteira, caminho, titulos, i.bytes);
}

} // namespace

report::Document ImprimeConferenciaEscritural(const ResultadoCaptura &r, const QString &carteira,
                                              OrdemConferencia ordem, const QDateTime &emissao)
{
    LayoutConferencia layout;
    layout.despesaCobranca = true;
    layout.vendedorNaOrdemDaCaptura = true;
    return ImprimeConferenciaCaptura(r, carteira, ordem, emissao, layout);
}

bool OcorrenciaLiquidacaoACBr(int tipo)
{
    return tipo >= 51 && tipo <= 57;
}

bool OcorrenciaLiquidacaoRy(int tipo)
{
    return tipo >= 154 && tipo <= 160;
}

ResultadoCapturaEscritural ProcessarRetornoRy(db::Database &db, collection::MotorRyBoleto &motor,
                                              const PedidoCapturaEscritural &p)
{
    return capturaPeloMotor(db, motor, &motor, p, CaminhoCaptura::RyBoleto);
}

ResultadoCapturaEscritural ProcessarRetornoACBr(db::Database &db, MotorBoleto &motor,
                                                const PedidoCapturaEscritural &p)
{
    return capturaPeloMotor(db, motor, nullptr, p, CaminhoCaptura::Acbr);
}

ResultadoCapturaEscritural CapturaRetornoEscritural(db::Database &db, collection::MotorRyBoleto &ry,
                                                    MotorBoleto &acbr,
                                                    const PedidoCapturaEscritural &p)
{
    const std::optional<CarteiraEscritural> c =
        CarregaCarteiraFilial(db, p.usuario.company, p.banco, p.carteira, p.filial);
    // Any portfolio but an ACBr one is read by the program's own engine, as it always was.
    const bool pacote =
        c && collection::LeTipoMotorBoleto(c->tipoImpressao.trimmed()) == collection::TipoMotorBoleto::ACBr;
    if (pacote)
        return capturaPeloMotor(db, acbr, nullptr, p, CaminhoCaptura::Acbr, c);
    return capturaPeloMotor(db, ry, &ry, p, CaminhoCaptura::RyBoleto, c);
}

ResultadoValidacao ValidaIntegracaoCaixa(db::Database &db, const PedidoCapturaEscritural &p,
                                         app::ReleasePasswordCheck &senhas)
{
    PedidoCaptura rp;
    rp.usuario = p.usuario;
    rp.codUsuario = p.codUsuario;
    rp.portador = p.portador;
    rp.conta = p.conta;
    rp.senha = p.senha;
    rp.filialCaptura = p.filial;
    return ValidaIntegracao(db, rp, senhas);
}

QString NomeLivreAposCaptura(const QString &caminho, const QString &extensao)
{
    const QFileInfo info(caminho);
    const QString ext = extensao.trimmed();
    const QDir pasta = info.dir();
    const QString base = info.completeBaseName();
    QString nome = base + ext;
    for (int n = 2; pasta.exists(nome) && nome != info.fileName(); ++n)
        nome = base + u'_' + QString::number(n) + ext;
    return pasta.filePath(nome);
}

} // namespace tarvo::receivables
