#include "nfe/liberacao_nf_impressao.h"

#include "framework/core/app_home.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/core/valor_extenso.h"
#include "framework/db/database.h"
#include "invoicing/tax_engine.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_impressao_campos.h"

#include <algorithm>

namespace tarvo::nfe {

namespace {

// Without the blanks PostgreSQL pads CHAR columns with, so both engines print the same bytes.
QString textoDeFormularioNF(const QVariantMap &linha, const char *coluna)
{
    QString texto = linha.value(QString::fromLatin1(coluna)).toString();
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == u' ')
        --fim;
    texto.truncate(fim);
    return texto;
}

// The lines of the form's blocks; a form with none of them set has no positions.
const char *const kLinhasFormularioNF[] = {
    "L_SAIDA", "LIN_NFCAB", "L_NAT_OP", "L_NOME",  "L_END",   "L_CIDADE",  "L_FATURA", "L_CPG",
    "L_VLR_EXT", "L_ITENS", "L_BICMS", "L_FRETE", "L_TRANSP", "L_ENDT", "L_QTDT",   "L_OBS",
    "L_RODAPE",
};

} // namespace

QString MensagemFormularioNFSemPosicoes()
{
    return QStringLiteral("O formulário de nota fiscal não tem posições definidas. Defina as "
                          "posições dos campos antes de imprimir.");
}

bool FormularioNFTemPosicoes(const QVariantMap &configuracao)
{
    for (const char *coluna : kLinhasFormularioNF)
        if (configuracao.value(QString::fromLatin1(coluna)).toInt() > 0)
            return true;
    return false;
}

QString MensagemFormularioNFItensNaLinhaDaFatura()
{
    return QStringLiteral("O formulário de nota fiscal tem os itens e a fatura na mesma linha. "
                          "Corrija as posições dos campos antes de imprimir.");
}

bool FormularioNFItensNaLinhaDaFatura(const QVariantMap &configuracao)
{
    const int itens = configuracao.value(QStringLiteral("L_ITENS")).toInt();
    return itens > 0 && itens == configuracao.value(QStringLiteral("L_FATURA")).toInt();
}

QString RecusaFormularioNF(const QVariantMap &configuracao)
{
    if (!FormularioNFTemPosicoes(configuracao))
        return MensagemFormularioNFSemPosicoes();
    if (FormularioNFItensNaLinhaDaFatura(configuracao))
        return MensagemFormularioNFItensNaLinhaDaFatura();
    return {};
}

CreditoMicroEmpresaNF CalculaCreditoICMSME(const NotaEmLiberacao &nota, bool reimpressao)
{
    CreditoMicroEmpresaNF c;
    const QVariantMap &lanc = nota.lancamento;
    c.aliquota = ArredondaValor(reimpressao ? lanc.value(QStringLiteral("ALIQ_ICMS_ME")).toDouble()
                                            : configNF(nota, "ALIQ_ICMS_ME").toDouble(),
                                2);
    c.imprime = simConfigNF(nota, "MICRO_EMP") && c.aliquota != 0 &&
                textoTratamentoNF(nota, "IPI") == u"N";
    if (reimpressao) {
        c.valor = ArredondaValor(lanc.value(QStringLiteral("VR_ICMS_ME")).toDouble(), 2);
        return c;
    }
    const int divisao = lanc.value(QStringLiteral("COD_DIV"), nota.filial).toInt();
    qint64 centavos = 0;
    if (nota.itensLidosDe == nota.codLanc && nota.codLanc != 0 && divisao == nota.filial) {
        // The release's CFOP check has just read them.
        for (const invoicing::ItemLidoNF &i : nota.itensLidos)
            if (i.sitTrib.mid(1, 2) != u"40")
                centavos += EmCentavos(i.vrTotal);
    } else {
        QSqlQuery q = nota.db->exec(
            QStringLiteral("SELECT SIT_TRIB, VR_TOTAL FROM NF_LANC_ITEM WHERE COD_EMP = ? AND"
                           " COD_DIV = ? AND COD_LANC = ?"),
            {nota.empresa, divisao, nota.codLanc});
        while (q.next())
            if (q.value(0).toString().mid(1, 2) != u"40")
                centavos += EmCentavos(q.value(1).toDouble());
    }
    // The credit of the simplified regime over the taxed items' total, by the tax engine.
    invoicing::LinhaFiscal base;
    base.valor = double(centavos) / 100;
    c.valor = invoicing::CalculaCreditoSimplesLinha(base, c.aliquota);
    return c;
}

FormularioNFArquivo::FormularioNFArquivo(const QString &caminho)
    : caminho_(caminho.isEmpty() ? homePath(QStringLiteral("impzudereziz.txt")) : caminho)
{
    destino_ = report::RawDestination::file(caminho_);
}

FormularioNFArquivo::FormularioNFArquivo(const report::RawDestination &destino,
                                         const OpcoesFormularioNF &opcoes)
    : destino_(destino), opcoes_(opcoes), caminho_(destino.target)
{
}

void FormularioNFArquivo::codigos()
{
    prin_.Escreve(linha_, 0, prin_.IMPNormal);
    prin_.Escreve(linha_, 0, prin_.IMP12cpp);
}

void FormularioNFArquivo::abre()
{
    prin_.Inicia(QString(), destino_);
    aberto_ = true;
    aberturaEscrita_ = false;
    recusa_.clear();
    confirmadas_ = 0;
    linha_ = 0;
    deslocamento_ = 0;
}

void FormularioNFArquivo::iniciaNota(const NotaEmLiberacao &nota)
{
    // Refused once and for the rest of the run: nothing of any invoice is written.
    if (recusa_.isEmpty() && confirmadas_ == 0)
        recusa_ = RecusaFormularioNF(nota.configuracao);
    if (!recusa_.isEmpty())
        return;
    // The line spacing opens the file; it needs the branch's row, which comes with the first
    // invoice, and it stays even when that invoice is rolled back.
    if (!aberturaEscrita_) {
        prin_.Escreve(
            0, 0, inteiroConfigNF(nota, "LINHAS_POL") == 6 ? prin_.IMPSextos : prin_.IMPOitavos);
        aberturaEscrita_ = true;
    }
    linhaNota_ = linha_;
    deslocamentoNota_ = deslocamento_;
    prin_.retem();
    textoParcela1_.clear();
    textoParcela2_.clear();
    parcelaFinal_ = 0;
    codigos();
}

void FormularioNFArquivo::valorExtensoEItens(const NotaEmLiberacao &nota)
{
    linha_ = inteiroConfigNF(nota, "L_VLR_EXT") + deslocamento_;
    if (simConfigNF(nota, "VLR_EXT"))
        prin_.Escreve(
            linha_, inteiroConfigNF(nota, "C_VLR_EXT"),
            ValorPorExtenso(nota.lancamento.value(QStringLiteral("VR_NF")).toDouble()).toUpper());
    ImprimeItensNF(nota, linha_, deslocamento_, prin_, avisos_);
}

void FormularioNFArquivo::imprimeCorpo(const NotaEmLiberacao &nota)
{
    if (!recusa_.isEmpty())
        return;
    const QVariantMap &lanc = nota.lancamento;
    const QVariantMap &dest = nota.destinatario;
    const int off = deslocamento_;

    linha_ = inteiroConfigNF(nota, "L_SAIDA") + off;
    const int linhaSaida = linha_;
    const QString obsHeader = configNF(nota, "OBSHEADER").toString();
    if (!obsHeader.isEmpty()) {
        // Kept as the layouts were made: the line setting serves as the column too.
        const int linhaObs = inteiroConfigNF(nota, "L_OBSHEADER");
        prin_.Escreve(linhaObs, linhaObs, obsHeader);
        ++deslocamento_;
    }
    const bool saida = nota.cfop.value(QStringLiteral("EST")).toString().trimmed() == u"S";
    prin_.Escreve(linhaSaida, inteiroConfigNF(nota, saida ? "C_SAIDA" : "C_ENTRADA"),
                  QStringLiteral("X"));

    const QString numero = QString::number(nota.numero);
    if (simConfigNF(nota, "IMP_NONF")) {
        linha_ = inteiroConfigNF(nota, "LIN_NFCAB") + off;
        const int nf2x = inteiroConfigNF(nota, "NF2X");
        prin_.Escreve(linha_, 0, prin_.IMPNormal);
        prin_.Escreve(linha_, 0, nf2x != 0 ? prin_.IMPNormal : prin_.IMPExpande);
        prin_.Escreve(linha_, inteiroConfigNF(nota, "COL_NFCAB"), numero);
        if (nf2x != 0)
            prin_.Escreve(linha_, nf2x, numero);
        prin_.Escreve(linha_, 0, prin_.IMPNormal);
    }
    if (inteiroConfigNF(nota, "L_VLRNF_2X") > 0) {
        linha_ = inteiroConfigNF(nota, "L_VLRNF_2X") + off;
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_VLRNF_2X"),
                      valorImpressaoNF(lanc.value(QStringLiteral("VR_NF"))));
    }
    if (inteiroConfigNF(nota, "L_CNPJ_FIL") != 0) {
        QSqlQuery filial = nota.db->exec(
            QStringLiteral("SELECT CNPJ, IE FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
            {nota.empresa, lanc.value(QStringLiteral("COD_DIV"), nota.filial)});
        const QString cnpj = filial.next() ? filial.value(0).toString().trimmed() : QString();
        // The branch's IE is read with it, for the C_IE_FIL setting, which no layout prints.
        linha_ = inteiroConfigNF(nota, "L_CNPJ_FIL") + off;
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_CNPJ_FIL"), FormataCPFCNPJ(cnpj));
    }
    if (simConfigNF(nota, "IMPCOMPACT_CABEC_1"))
        prin_.Escreve(linha_, 0, prin_.IMP17cpp);

    const CFOPsNF cfops = RetornaCFOPsNF(*nota.db, nota.codLanc);
    linha_ = inteiroConfigNF(nota, "L_NAT_OP") + off;
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_NAT_OP"), cfops.descricoes);
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_CFOP"), cfops.codigos);
    if (opcoes_.inscricaoSubstituto && inteiroConfigNF(nota, "C_SUB_TRIB") != 0 &&
        textoDeFormularioNF(dest, "UF").trimmed() == u"MG") {
        const QString ieSt =
            nota.db
                ->scalar(QStringLiteral("SELECT IE_ST FROM TDIVISAO WHERE COD_EMP = ? AND"
                                        " COD_DIV = ?"),
                         {nota.empresa, lanc.value(QStringLiteral("COD_DIV"), nota.filial)})
                .toString()
                .trimmed();
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_SUB_TRIB"), ieSt);
    }

    if (inteiroConfigNF(nota, "L_VECTO_2X") > 0) {
        linha_ = inteiroConfigNF(nota, "L_VECTO_2X") + off;
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_VECTO_2X"),
                      prin_.IMPCompacta +
                          dataImpressaoNF(nota.parcelas.value(0, QStringLiteral("DT_VENCTO"))) +
                          prin_.IMPNormal);
    }
    if (inteiroConfigNF(nota, "L_NOMECLI_2X") > 0) {
        linha_ = inteiroConfigNF(nota, "L_NOMECLI_2X") + off;
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_NOMECLI_2X"),
                      prin_.IMPCompacta +
                          CompletaEspacos(dest.value(QStringLiteral("RAZAO_SOCIAL")), 15,
                                          QStringLiteral("D")) +
                          prin_.IMPNormal);
    }
    codigos();

    const QString posicaoObs = configNF(nota, "POS_IMP_OBS").toString().trimmed();
    if (posicaoObs == u"C") {
        linha_ = inteiroConfigNF(nota, "L_OBS") + off;
        if (simConfigNF(nota, "IMPCOMPACT_RODAPE"))
            prin_.Escreve(linha_, 0, prin_.IMP17cpp);
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_OBS"), textoDeFormularioNF(lanc, "OBS"));
        codigos();
    }

    linha_ = inteiroConfigNF(nota, "L_NOME") + off;
    if (simConfigNF(nota, "IMPCOMPACT_CABEC_1"))
        prin_.Escreve(linha_, 0, prin_.IMP17cpp);
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_NOME"),
                  textoDeFormularioNF(dest, "RAZAO_SOCIAL"));
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_CNPJ"), textoDeFormularioNF(dest, "CNPJ"));
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_DT_EMISSAO"),
                  nota.emissao.toString(u"dd/MM/yyyy"));

    linha_ = inteiroConfigNF(nota, "L_END") + off;
    const QString numeroEndereco = textoDeFormularioNF(dest, "NUMERO").trimmed();
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_END"),
                  numeroEndereco.isEmpty()
                      ? textoDeFormularioNF(dest, "ENDERECO")
                      : textoDeFormularioNF(dest, "ENDERECO") + u',' + numeroEndereco);
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_BAIRRO"), textoDeFormularioNF(dest, "BAIRRO"));
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_CEP"), textoDeFormularioNF(dest, "CEP"));
    const QDate dtSaida = db::toDate(lanc.value(QStringLiteral("DT_SAIDA")));
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_DT_SAIDA"),
                  dtSaida.isValid() ? dtSaida.toString(u"dd/MM/yy")
                                    : nota.emissao.toString(u"dd/MM/yyyy"));

    linha_ = inteiroConfigNF(nota, "L_CIDADE") + off;
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_CIDADE"),
                  textoDeFormularioNF(nota.cidade, "DESCRICAO"));
    prin_.Escreve(
        linha_, inteiroConfigNF(nota, "C_TELEFONE"),
        CompletaEspacos(dest.value(QStringLiteral("TELEFONES")), 20, QStringLiteral("D")));
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_UF"), textoDeFormularioNF(dest, "UF"));
    prin_.Escreve(linha_, inteiroConfigNF(nota, "C_IE"), textoDeFormularioNF(dest, "IE"));
    if (!nota.fornecedor) {
        QString hora = textoDeFormularioNF(lanc, "HR_SAIDA");
        if (opcoes_.horaSaidaNFe && hora.trimmed().isEmpty())
            hora = textoDeFormularioNF(lanc, "NFE_HR_SAIDA");
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_HR_SAIDA"), hora);
    }

    if (posicaoObs == u"C")
        ImprimeTextosFiscaisNF(nota, linha_, prin_, avisos_);
    codigos();
    if (!simConfigNF(nota, "TXTCOMPRODAPE"))
        ImprimeTextosFixosNF(nota, linha_, deslocamento_, prin_);
    if (inteiroConfigNF(nota, "L_ITENS") < inteiroConfigNF(nota, "L_FATURA"))
        valorExtensoEItens(nota);
}

void FormularioNFArquivo::imprimeParcelas(const NotaEmLiberacao &nota)
{
    if (!recusa_.isEmpty())
        return;
    linha_ = inteiroConfigNF(nota, "L_FATURA") + deslocamento_;
    const bool compacta = simConfigNF(nota, "FAT_COMPACT");
    if (compacta)
        prin_.Escreve(linha_, 0, prin_.IMP17cpp);
    const bool emTexto = simConfigNF(nota, "IMPFATAUT");
    for (int n = 1; n <= nota.parcelas.size(); ++n) {
        if (emTexto)
            MontaTextoTituloNF(nota, n, textoParcela1_, textoParcela2_);
        else
            ImprimeTituloNF(nota, n, linha_, prin_);
    }
    parcelaFinal_ = std::max<int>(0, static_cast<int>(nota.parcelas.size()) - 1);
    if (compacta)
        codigos();
}

void FormularioNFArquivo::imprimeFechamento(const NotaEmLiberacao &nota)
{
    if (!recusa_.isEmpty())
        return;
    const QVariantMap &lanc = nota.lancamento;
    const QVariantMap &dest = nota.destinatario;
    const QVariantMap &transp = nota.transportadora;

    if (simConfigNF(nota, "IMPFATAUT")) {
        const int linhaFatura = inteiroConfigNF(nota, "L_FATURA") + deslocamento_;
        if (!textoParcela1_.isEmpty()) {
            linha_ = linhaFatura;
            prin_.Escreve(linha_, inteiroConfigNF(nota, "C_DTV_1"), textoParcela1_);
        }
        if (!textoParcela2_.isEmpty()) {
            linha_ = linhaFatura + 1;
            prin_.Escreve(linha_, inteiroConfigNF(nota, "C_DTV_2"), textoParcela2_);
        }
    }
    if (inteiroConfigNF(nota, "L_CPG") != 0) {
        const QString condicao =
            nota.db
                ->scalar(QStringLiteral("SELECT DESCRICAO FROM TCPG WHERE COD_EMP = ? AND "
                                        "COD_PAGTO = ?"),
                         {nota.empresa, lanc.value(QStringLiteral("CPG")).toInt()})
                .toString();
        linha_ = inteiroConfigNF(nota, "L_CPG") + deslocamento_;
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_CPG"),
                      prin_.IMPCompacta + CompletaEspacos(condicao, 15, QStringLiteral("D")) +
                          prin_.IMPNormal);
    }
    if (inteiroConfigNF(nota, "L_FATURA") < inteiroConfigNF(nota, "L_ITENS"))
        valorExtensoEItens(nota);

    const int off = deslocamento_;
    const QVariant aposItens = configNF(nota, "N_LIN_APOS_IT");
    const ResumoICMSNF resumo = MontaResumoICMSNF(nota, avisos_);
    linha_ = inteiroConfigNF(nota, "L_BICMS") + off - (aposItens.isNull() ? 4 : aposItens.toInt());
    const int cResumo = inteiroConfigNF(nota, "C_OBS_DESENHOIMPOSTOS");
    prin_.Escreve(linha_, cResumo, resumo.primeira);
    ++linha_;
    prin_.Escreve(linha_, cResumo, resumo.segunda + nota.textoTotalAuxiliar);
    codigos();

    linha_ = inteiroConfigNF(nota, "L_BICMS") + off;
    if (simConfigNF(nota, "IMPCOMPACT_RODAPE"))
        prin_.Escreve(linha_, 0, prin_.IMP17cpp);
    const auto valor = [&](const char *coluna, const char *campo, bool soComColuna) {
        const int c = inteiroConfigNF(nota, coluna);
        if (!soComColuna || c != 0)
            prin_.Escreve(linha_, c, valorImpressaoNF(lanc.value(QString::fromLatin1(campo))));
    };
    valor("C_BICMS", "BASE_ICMS", true);
    valor("C_VRICMS", "VR_ICMS", true);
    valor("C_BICMSS", "B_ICMS_SUB", false);
    valor("C_VRICMSS", "VR_ICMS_SUB", false);
    valor("C_VRP", "VR_PRODUTOS", false);

    linha_ = inteiroConfigNF(nota, "L_FRETE") + off;
    valor("C_FRETE", "VR_FRETE", false);
    valor("C_SEGURO", "VR_SEGURO", false);
    valor("C_IPI", "VR_IPI", false);
    valor("C_VRNF", "VR_NF", false);

    const auto texto = [&](const char *coluna, const QVariantMap &linha, const char *campo) {
        prin_.Escreve(linha_, inteiroConfigNF(nota, coluna), textoDeFormularioNF(linha, campo));
    };
    linha_ = inteiroConfigNF(nota, "L_TRANSP") + off;
    texto("C_TRANSP", transp, "RAZAO_SOCIAL");
    texto("C_FR_CONTA", lanc, "FRETE_CONTA");
    texto("C_PLACA", transp, "PLACA");
    texto("C_UFT", transp, "UF");
    texto("C_CNPJT", transp, "CNPJ");

    linha_ = inteiroConfigNF(nota, "L_ENDT") + off;
    texto("C_ENDT", transp, "ENDERECO");
    texto("C_CIDADET", transp, "CIDADE");
    texto("C_UFT1", transp, "UF");
    texto("C_IET", transp, "IE");

    linha_ = inteiroConfigNF(nota, "L_QTDT") + off;
    texto("C_QTDT", lanc, "QTD");
    texto("C_ESPECIE", lanc, "ESPECIE");
    texto("C_MARCA", lanc, "MARCA");
    texto("C_NUMERO", lanc, "NUMERO");
    if (inteiroConfigNF(nota, "C_PBR") != 0)
        texto("C_PBR", lanc, "PESO_BRUTO");
    if (inteiroConfigNF(nota, "C_PLIQ") != 0)
        texto("C_PLIQ", lanc, "PESO_LIQ");

    linha_ = inteiroConfigNF(nota, "L_OBS") + off;
    prin_.Escreve(linha_, 0, prin_.IMP15cpp);
    if (configNF(nota, "POS_IMP_OBS").toString().trimmed() == u"R") {
        ImprimeTextosFiscaisNF(nota, linha_, prin_, avisos_);
        texto("C_OBS", lanc, "OBS");
    }
    if (simConfigNF(nota, "TXTCOMPRODAPE"))
        ImprimeTextosFixosNF(nota, linha_, deslocamento_, prin_);
    if (opcoes_.creditoMicroEmpresa)
        creditoMicroEmpresa(nota);

    const QString numero = QString::number(nota.numero);
    if (simConfigNF(nota, "IMP_NONF")) {
        if (inteiroConfigNF(nota, "LIN_NFROD") != 0)
            linha_ = inteiroConfigNF(nota, "LIN_NFROD") + off;
        prin_.Escreve(linha_, 0, prin_.IMP12cpp + prin_.IMPNormal + prin_.IMPExpande);
        if (inteiroConfigNF(nota, "COL_NFROD") != 0)
            prin_.Escreve(linha_, inteiroConfigNF(nota, "COL_NFROD"), numero);
        prin_.Escreve(linha_, 0, prin_.IMPNormal);
    }

    linha_ = inteiroConfigNF(nota, "L_RODAPE") + off;
    prin_.Escreve(linha_, 0, prin_.IMP15cpp);
    const QString codigo = textoDeFormularioNF(dest, nota.fornecedor ? "COD_FORN" : "COD_CLI");
    const QString fantasia =
        textoDeFormularioNF(dest, nota.fornecedor ? "FANTASIA" : "NOME_FANTASIA");
    prin_.Escreve(
        linha_, inteiroConfigNF(nota, "C_OBS"),
        codigo + u' ' + fantasia + QStringLiteral(" - Valor:") +
            valorImpressaoNF(lanc.value(QStringLiteral("VR_NF"))) + QStringLiteral(" - Emissao:") +
            nota.emissao.toString(u"dd/MM/yyyy") + QStringLiteral(" - Vencimento:") +
            dataImpressaoNF(nota.parcelas.value(parcelaFinal_, QStringLiteral("DT_VENCTO"))));

    deslocamento_ += inteiroConfigNF(nota, "TAMANHO");
}

void FormularioNFArquivo::creditoMicroEmpresa(const NotaEmLiberacao &nota)
{
    const CreditoMicroEmpresaNF credito = CalculaCreditoICMSME(nota, opcoes_.reimpressao);
    const QString valor = formatFloat(QStringLiteral("#,##0.00"), credito.valor);
    const QString aliquota = formatFloat(QStringLiteral("#,##0.00"), credito.aliquota);
    const int linhaValores = inteiroConfigNF(nota, "L_VRICMS_ME");
    if (credito.imprime && linhaValores == 0) {
        const int coluna = inteiroConfigNF(nota, "C_OBS");
        const QString linhas[] = {
            QStringLiteral("Permite o aproveitamento do"),
            QStringLiteral("credito do ICMS no valor de"),
            QStringLiteral("R$ ") + valor + QStringLiteral(" correspondente a"),
            QStringLiteral("a aliquota de ") + aliquota +
                (opcoes_.reimpressao ? QStringLiteral(" % nos termos")
                                     : QStringLiteral(" nos termos")),
            QStringLiteral("do art.23 da LC 123/06."),
        };
        for (const QString &texto : linhas)
            prin_.Escreve(++linha_, coluna, texto);
        ++linha_;
    }
    if (linhaValores > 0 && simConfigNF(nota, "MICRO_EMP")) {
        // As the layouts were made: the value under the rate's column and the rate under the
        // value's.
        linha_ = linhaValores + deslocamento_;
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_ALIQICMS_ME"), valor);
        prin_.Escreve(linha_, inteiroConfigNF(nota, "C_VRICMS_ME"), aliquota);
    }
}

void FormularioNFArquivo::terminaNota(const NotaEmLiberacao &)
{
    if (!recusa_.isEmpty())
        return;
    codigos();
}

void FormularioNFArquivo::confirmaNota()
{
    if (prin_.retendo())
        ++confirmadas_;
    prin_.confirmaRetido();
}

void FormularioNFArquivo::descartaNota()
{
    if (!prin_.retendo())
        return;
    prin_.descartaRetido();
    linha_ = linhaNota_;
    deslocamento_ = deslocamentoNota_;
}

void FormularioNFArquivo::fecha(bool concluido)
{
    if (!aberto_)
        return;
    aberto_ = false;
    // An invoice the run neither committed nor rolled back was not released.
    descartaNota();
    // A refused form sends nothing, not even an empty file.
    if (!recusa_.isEmpty()) {
        prin_.Abandona();
        return;
    }
    if (concluido)
        prin_.Escreve(linha_, 0, prin_.IMPSextos + prin_.IMPNormal + prin_.IMP12cpp);
    prin_.Finaliza();
}

QString FormularioNFArquivo::recusa() const
{
    return recusa_;
}

void registraFormularioNFArquivo()
{
    registraFormularioNF(
        []() -> std::unique_ptr<FormularioNF> { return std::make_unique<FormularioNFArquivo>(); });
}

} // namespace tarvo::nfe
