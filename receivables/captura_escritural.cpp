#include "receivables/captura_escritural.h"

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
#include "framework/db/routines.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "framework/report/pdf_output.h"
#include "receivables/cancela_baixa_receber.h"
#include "receivables/carteira_escritural.h"
#include "receivables/liquidacao_retorno.h"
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

QVariant dataOuNulo(const QString &t)
{
    const QDate d = dataDoTexto(t);
    return d.isValid() ? QVariant(d.startOfDay()) : QVariant();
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
        return k.col.value(QString::fromLatin1(nome)).isNull() ? padrao : k.sim(nome);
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

// The boleto's instalments (expected value, customer, title date) and the customer's contract.
struct Parcelas {
    int linhas = 0;
    double esperado = 0, vrPar = 0;
    QString cnpj;
    QDate dataTitulo;
    std::optional<ContratoComercialRetorno> contrato;
};

Parcelas leParcelas(db::Database &db, int empresa, qint64 bolid, bool validaDesc)
{
    Parcelas p;
    QSqlQuery q =
        db.exec(u"SELECT P.VR_PAR, P.VR_DESC_ORIG_PEDIDO, C.CNPJ, T.DATA FROM CR_PARCELAS P"
                " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV"
                " AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
                " LEFT JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
                " WHERE P.COD_EMP = ? AND P.BOLID = ? ORDER BY P.TITULO, P.PARCELA"_s,
                {empresa, bolid});
    while (q.next()) {
        const double valor = q.value(0).toDouble() - (validaDesc ? q.value(1).toDouble() : 0.0);
        if (p.linhas++ == 0) {
            p.vrPar = q.value(0).toDouble();
            p.cnpj = q.value(2).toString().trimmed();
            p.dataTitulo = q.value(3).isNull() ? QDate() : db::toDate(q.value(3));
        }
        p.esperado += valor;
    }
    q.finish();
    p.contrato = ContratoComercialCliente(db, empresa, p.cnpj);
    return p;
}

// The working values of one title.
struct Valores {
    TituloRetornoMotor t;
    QString codigo, motivo, dataOcorrencia, dataCredito, exibicao, sistema;
    qint64 numero = 0;
    QString n; // the number as decimal text
    double pago = 0, juros = 0, multa = 0, despesa = 0;
    bool liquidacao = false, codLiq = false;
    bool semBoleto = false; // the number read names no boleto
};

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

    double despesaNegativada(const Valores &v) const
    {
        return k.sim("NEGATIV_VR_DESP_COB") ? v.t.valorDespesaCobranca : 0.0;
    }

    void lista(const Valores &v, const QString &motivo, int liq, int reg, int rej, bool curto)
    {
        OcorrenciaRetorno x;
        x.liquida = liq;
        x.registra = reg;
        x.rejeita = rej;
        x.manterValorPago = curto;
        x.nossoNumero = v.n;
        x.dataCredito = dataDoTexto(v.dataCredito).isValid() ? v.dataCredito : u"00/00/0000"_s;
        x.dataOcorrencia = v.dataOcorrencia;
        x.motivo = motivo;
        x.codigo = v.codigo;
        x.portador = p.portador;
        x.vrPago = v.pago;
        x.juros = v.juros;
        x.multa = v.multa;
        x.desconto = v.t.valorDesconto;
        x.abatimento = v.t.valorAbatimento;
        x.despCob = despesaNegativada(v);
        x.pacoteLiquidacao = v.liquidacao;
        x.codigoLiquidacao = v.codLiq;
        cap().totais.integrado = AdicionaTituloBaixadoRetorno(
            db, empresa(), cap().titulos, x, ultimoFechamento, cap().totais.integrado);
    }

    void somaValores(const Valores &v)
    {
        TotaisCaptura &t = cap().totais;
        t.pago += v.pago;
        t.juros += v.juros + v.multa;
        t.desconto += v.t.valorDesconto;
        t.abatimento += v.t.valorAbatimento;
        t.original += v.t.valorDocumento;
        t.despesa += despesaNegativada(v);
    }

    void memos(const QString &linha)
    {
        for (MemoRetorno *m : {&cap().memo1, &cap().memo2}) {
            m->visivel = true;
            m->linhas << linha;
        }
    }

    // SP_ERP_OcorrenciaRetorno under a savepoint: what it wrote goes when it fails.
    int chamaRetorno(const Valores &v, bool liquidar)
    {
        db::Savepoint sv(db);
        db::StoredProc sp(db, u"SP_ERP_OcorrenciaRetorno"_s);
        sp.setParam(u"@NossoNumeroBanco"_s, v.numero);
        sp.setParam(u"@Empresa"_s, empresa());
        sp.setParam(u"@Carteira"_s, car);
        sp.setParam(u"@Banco"_s, banco);
        sp.setParam(u"@Ocorrencia"_s, v.codigo);
        sp.setParam(u"@DataOcorrencia"_s, dataOuNulo(v.dataOcorrencia));
        sp.setParam(u"@MotivoRetorno"_s, v.motivo.left(60));
        if (liquidar) {
            sp.setParam(u"@DataCredito"_s, dataOuNulo(v.codLiq ? v.dataOcorrencia : v.dataCredito));
            sp.setParam(u"@Agencia"_s, k.s("AGENCIA"));
            sp.setParam(u"@ValorDesconto"_s, v.t.valorDesconto);
            sp.setParam(u"@ValorJuros"_s, v.juros + v.multa);
            sp.setParam(u"@ValorPago"_s, v.pago);
            sp.setParam(u"@Usuario"_s, p.usuario.apelido);
            const int forma = p.formaPagto.left(3).trimmed().toInt();
            sp.setParam(u"@FormaPagamento"_s, forma > 0 ? QVariant(forma) : QVariant());
            sp.setParam(u"@ValorAbatimento"_s, v.t.valorAbatimento);
            sp.setParam(u"@ValorDespesaCob"_s, despesaNegativada(v));
        }
        sp.ExecProc();
        sv.release();
        return sp.param(u"@Encontrado"_s).toInt();
    }

    void jurosDesconto(const Valores &v)
    {
        GeraJurosDescontoRetorno(db, par, empresa(), v.numero, v.juros + v.multa, v.t.valorDesconto,
                                 dataDoTexto(v.codLiq ? v.dataOcorrencia : v.dataCredito),
                                 p.usuario.nome);
    }

    void divergenciasDesconto(const Valores &v, const Parcelas &b)
    {
        for (const QString &linha : DivergenciasDescontoRetorno(
                 v.exibicao, v.t.valorDesconto, b.cnpj, b.dataTitulo, b.vrPar, b.contrato))
            memos(linha);
    }

    void falhaLiquidacao(const Valores &v, const QString &resto)
    {
        const QString linha = u"Falha na Liquidação do Boleto Número: "_s + v.exibicao + resto;
        cap().linhas << linha;
        lista(v, linha, 0, 0, 0, false);
        ++cap().totais.erros;
    }

    void liquida(const Valores &v, const Parcelas &b)
    {
        const bool divergente =
            PagamentoInferiorRetorno(v.pago + v.t.valorAbatimento + despesaNegativada(v), b.esperado,
                                     b.contrato.has_value(), v.codLiq);
        if (divergente) {
            const QString linha =
                u"Falha na Liquidação do Boleto Número: "_s + v.exibicao +
                u" Msg.Original : VALOR DO PAGAMENTO INFERIOR AO VALOR DA PARCELA."_s;
            cap().linhas << linha;
            lista(v, linha, 0, 0, 0, true);
            somaValores(v);
            ++cap().totais.erros;
            return;
        }
        int encontrado = 0;
        try {
            encontrado = chamaRetorno(v, true);
        } catch (const std::exception &e) {
            falhaLiquidacao(v, u" Msg.Original : "_s + errorMessage(e));
            return;
        }
        if (encontrado != 1) {
            falhaLiquidacao(v, u" não encontrado no Banco de Dados"_s);
            return;
        }
        // Booked before the title is reported: a refusal here takes the whole title back.
        jurosDesconto(v);
        lista(v, v.motivo, 1, 0, 0, false);
        divergenciasDesconto(v, b);
        cap().linhas << (v.liquidacao
                             ? u"Boleto Número: "_s + v.exibicao + u" Liquidado com Êxito"_s
                             : u"Boleto Número: "_s + v.exibicao + u" Liquidado com motivo "_s +
                                   v.codigo + u" - "_s + v.motivo);
        somaValores(v);
        ++cap().totais.liquidados;
    }

    // A memo line and a report row with no flag, not counted as an error.
    void linhaSemBaixa(const Valores &v, const QString &linha)
    {
        cap().linhas << linha;
        lista(v, linha, 0, 0, 0, false);
    }

    void naoEncontrado(const Valores &v)
    {
        linhaSemBaixa(v, u"Erro! Boleto Número: "_s + v.exibicao +
                             u" não encontrado no Banco de Dados"_s);
    }

    void registra(const Valores &v)
    {
        bool ok = false;
        v.sistema.trimmed().toLongLong(&ok);
        if (!ok) {
            linhaSemBaixa(v, u"Erro! Boleto Número: "_s + v.sistema +
                                 u" não encontrado no Banco de Dados"_s);
            return;
        }
        int encontrado = 0;
        try {
            db::Savepoint sv(db);
            db::StoredProc sp(db, u"SP_ERP_OcorrenciaRegistro"_s);
            sp.setParam(u"@NossoNumeroBanco"_s, v.n);
            sp.setParam(u"@NossoNumeroSistema"_s, v.sistema.trimmed());
            sp.setParam(u"@Empresa"_s, empresa());
            sp.setParam(u"@Carteira"_s, car);
            sp.setParam(u"@Banco"_s, banco);
            sp.setParam(u"@Ocorrencia"_s, v.codigo);
            sp.setParam(u"@DataOcorrencia"_s, dataOuNulo(v.dataOcorrencia));
            sp.setParam(u"@NovoModeloCap"_s, k.s("NOVO_MODELO_CAP"));
            sp.setParam(u"@MotivoRegistro"_s, v.motivo.left(60));
            sp.ExecProc();
            sv.release();
            encontrado = sp.param(u"@Encontrado"_s).toInt();
        } catch (const std::exception &e) {
            r.errosGravacao << u"Erro ao gravar as informações capturadas do arquivo de retorno."
                               " Necessário capturar novamente o arquivo. \rMsg.Original: "_s +
                                   errorMessage(e);
            linhaSemBaixa(v, v.sistema + u" Msg.Original : "_s + errorMessage(e));
            return;
        }
        if (encontrado != 1) {
            naoEncontrado(v);
            return;
        }
        lista(v, v.motivo, 0, 1, 0, false);
        cap().linhas << u"Registro de Ocorrência para Boleto "_s + v.exibicao +
                            u" foi gravado com sucesso!"_s;
        ++cap().totais.registros;
    }

    void outra(const Valores &v)
    {
        int encontrado = 0;
        try {
            encontrado = chamaRetorno(v, false);
        } catch (const std::exception &e) {
            linhaSemBaixa(v, v.sistema + u" Msg.Original : "_s + errorMessage(e));
            return;
        }
        if (encontrado != 1) {
            naoEncontrado(v);
            return;
        }
        lista(v, v.motivo, 0, 0, 1, false);
        cap().linhas << u"Entrada Rejeitada para o Boleto Número: "_s + v.exibicao +
                            u" Motivo : "_s + v.motivo;
        ++cap().totais.outras;
    }

    // Values of the title and its numbers; false when the title is skipped.
    bool valores(const TituloRetornoMotor &t, Valores &v)
    {
        v.t = t;
        v.liquidacao = caminho == CaminhoCaptura::Acbr ? OcorrenciaLiquidacaoACBr(t.tipoOcorrencia)
                                                       : OcorrenciaLiquidacaoRy(t.tipoOcorrencia);
        v.codigo = t.codigoOcorrencia.trimmed();
        v.dataOcorrencia = textoData(t.dataOcorrencia);
        v.juros = t.valorOutrosCreditos;
        v.multa = t.valorMoraJuros;
        v.motivo = t.descricaoOcorrencia;
        const QString motivos = t.descricoesMotivoRejeicao.join(u'\n');
        if (!motivos.trimmed().isEmpty())
            v.motivo += u" - "_s + motivos;
        v.pago = collection::ValorPagoRetorno(
            composicao(k), {t.valorRecebido, t.valorDespesaCobranca, t.valorIOF, t.valorDesconto,
                            t.valorMoraJuros, t.valorOutrosCreditos});
        CarteiraResolucao cr;
        cr.base = {banco,          c.codCedente,           c.outDadConf2,
                   c.layoutArqRem, k.s("NOVO_MODELO_CAP"), c.opcoes};
        cr.tipoImpressao = k.s("TIPO_IMPRESSAO");
        cr.tipoDataPagto = k.col.value(u"TIPO_DATA_PAGTO"_s).toInt();
        TituloRetorno tr{t.seuNumero,
                         t.nossoNumero,
                         v.dataOcorrencia,
                         textoData(t.dataCredito),
                         textoData(t.dataBaixa),
                         v.liquidacao};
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
        if (nr.ignorar)
            return false;
        v.semBoleto = nr.semBoleto;
        v.dataCredito = nr.dataCredito;
        v.liquidacao = nr.liquidacao;
        v.sistema = nr.numeroSistema;
        // A display number that is not a whole number is shown as it came.
        bool ok = false;
        const qint64 exib = nr.numeroExibicao.trimmed().toLongLong(&ok);
        v.exibicao = ok ? QString::number(exib) : nr.numeroExibicao.trimmed();
        v.n = nr.numeroBanco.trimmed();
        return true;
    }

    void processa(const TituloRetornoMotor &t)
    {
        Valores v;
        if (!valores(t, v))
            return;
        bool ok = false;
        v.numero = v.n.toLongLong(&ok);
        if (!ok || v.semBoleto || v.numero <= 0) {
            cap().linhas << u"Boleto: "_s + v.n + u" não encontrado no Banco de Dados"_s;
            ++cap().totais.erros;
            return;
        }
        v.n = QString::number(v.numero);
        if (r.filialCaptura <= 0) {
            try {
                r.filialCaptura = db::emSavepoint(db, [&] { return FilialDoBoleto(db, empresa(), v.numero); });
            } catch (const std::exception &) {
                cap().linhas << u"Boleto: "_s + v.n + u" - Não encontrado no Banco de Dados"_s;
                ++cap().totais.erros;
                return;
            }
        }
        const Parcelas b = leParcelas(db, empresa(), v.numero, k.sim("VALIDA_DESC"));
        v.codLiq = CodigoLiquidacaoRetorno(
            v.codigo, {k.s("COD_OCO_LIQ1"), k.s("COD_OCO_LIQ2"), k.s("COD_OCO_LIQ3")});
        if (v.liquidacao || v.codLiq)
            liquida(v, b);
        else if (v.codigo == u"02"_s)
            registra(v);
        else
            outra(v);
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
        in.bruto = k.col.value(u"INTEGRACAO_CAIXAS_BANCOS"_s).toInt() == 1;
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
        CapturaPorTitulo(
            db, titulos.size(),
            [&](qsizetype i) {
                processa(titulos.at(i));
                return true;
            },
            [&](const QString &erro) {
                r.errosGravacao << erro;
                cap().linhas << erro;
                ++cap().totais.erros;
            });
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

QList<TituloRetornoMotor> TitulosDoMotorRy(const collection::engine::TRyBoleto &motor)
{
    return collection::TitulosRetornoRy(motor);
}

ResultadoCapturaEscritural ProcessarRetornoRy(db::Database &db,
                                              collection::engine::TRyBoleto &motor,
                                              const PedidoCapturaEscritural &p)
{
    ResultadoCapturaEscritural r;
    const Inicio i = inicia(db, p, r);
    if (!i.segue)
        return r;
    ConfigurarRyBoleto(motor, *i.carteira, UfEmpresa(db, p.usuario.company), p.caminho);
    motor.LerRetorno();
    const QList<TituloRetornoMotor> titulos = TitulosDoMotorRy(motor);
    motor.ListadeBoletos.Clear();
    return captura(db, p, *i.carteira, CaminhoCaptura::RyBoleto, titulos, i.bytes);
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
